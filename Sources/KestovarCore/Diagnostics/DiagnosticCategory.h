#pragma once

#include <array>
#include <optional>
#include <string_view>

// The part of the program a log line speaks for; the text names the
// category in every line and in the system log.
enum class DiagnosticCategory {
    app,
    ui,
    panel,
    jump,
    card,
    monitor,
    crash,
    hooks,
    desktop,
    dravenn,
    settings
};

namespace DiagnosticCategories {

// Every category, in the order in which the system log's loggers are made.
inline constexpr std::array kAll{
    DiagnosticCategory::app,     DiagnosticCategory::ui,       DiagnosticCategory::panel,
    DiagnosticCategory::jump,    DiagnosticCategory::card,     DiagnosticCategory::monitor,
    DiagnosticCategory::crash,   DiagnosticCategory::hooks,    DiagnosticCategory::desktop,
    DiagnosticCategory::dravenn, DiagnosticCategory::settings,
};

std::string_view text(DiagnosticCategory category);
// Exact, case-sensitive.
std::optional<DiagnosticCategory> fromText(std::string_view text);

} // namespace DiagnosticCategories

// For `DiagnosticValue::caseName`.
inline std::string_view diagnosticCaseName(DiagnosticCategory category) {
    return DiagnosticCategories::text(category);
}
