/*
 * Converts log levels to their raw text and back.
 */
#include "KestovarCore/Diagnostics/DiagnosticLevel.h"

namespace DiagnosticLevels {

std::string_view text(DiagnosticLevel level) {
    switch (level) {
    case DiagnosticLevel::debug:
        return "debug";
    case DiagnosticLevel::info:
        return "info";
    case DiagnosticLevel::error:
        return "error";
    }
    // Reached only for a value outside the three enumerators.
    return "info";
}

std::optional<DiagnosticLevel> fromText(std::string_view value) {
    // Exact, case-sensitive match; anything else gives nothing.
    for (DiagnosticLevel level : kAll) {
        if (text(level) == value) {
            return level;
        }
    }
    return std::nullopt;
}

} // namespace DiagnosticLevels
