/*
 * Declares the three levels and their raw texts, which DiagnosticLevels::text repeats; the two
 * must stay equal.
 */
#pragma once

#include "KestovarCore/RawEnum.h"

// Ordered debug < info < error.
enum class DiagnosticLevel { debug, info, error };

template <>
struct RawCases<DiagnosticLevel> {
    static constexpr std::array kCases{
        std::pair{DiagnosticLevel::debug, std::string_view{"debug"}},
        std::pair{DiagnosticLevel::info, std::string_view{"info"}},
        std::pair{DiagnosticLevel::error, std::string_view{"error"}},
    };
};
