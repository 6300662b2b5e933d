/*
 * Maps each diagnostic category to its raw text and back.
 */
#include "KestovarCore/Diagnostics/DiagnosticCategory.h"

namespace DiagnosticCategories {

std::string_view text(DiagnosticCategory category) {
    // The strings must match those in RawCases<DiagnosticCategory>; the final return covers a
    // value outside the enumerators.
    switch (category) {
    case DiagnosticCategory::app:
        return "app";
    case DiagnosticCategory::ui:
        return "ui";
    case DiagnosticCategory::panel:
        return "panel";
    case DiagnosticCategory::jump:
        return "jump";
    case DiagnosticCategory::card:
        return "card";
    case DiagnosticCategory::monitor:
        return "monitor";
    case DiagnosticCategory::crash:
        return "crash";
    case DiagnosticCategory::hooks:
        return "hooks";
    case DiagnosticCategory::desktop:
        return "desktop";
    case DiagnosticCategory::dravenn:
        return "dravenn";
    case DiagnosticCategory::settings:
        return "settings";
    }
    return "app";
}

std::optional<DiagnosticCategory> fromText(std::string_view value) {
    // A linear, case-sensitive search over every case; unknown text, such as "UI", gives nothing.
    for (DiagnosticCategory category : kAll) {
        if (text(category) == value) {
            return category;
        }
    }
    return std::nullopt;
}

} // namespace DiagnosticCategories
