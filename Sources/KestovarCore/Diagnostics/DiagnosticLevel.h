#pragma once

#include <array>
#include <optional>
#include <string_view>

// Ordered debug < info < error.
enum class DiagnosticLevel { debug, info, error };

namespace DiagnosticLevels {

inline constexpr std::array kAll{DiagnosticLevel::debug, DiagnosticLevel::info, DiagnosticLevel::error};

std::string_view text(DiagnosticLevel level);
// Exact, case-sensitive.
std::optional<DiagnosticLevel> fromText(std::string_view text);

} // namespace DiagnosticLevels

inline std::string_view diagnosticCaseName(DiagnosticLevel level) {
    return DiagnosticLevels::text(level);
}
