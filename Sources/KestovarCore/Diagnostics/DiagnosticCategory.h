#pragma once

#include "KestovarCore/RawEnum.h"

// The part of the program a log line speaks for. Its raw text names the
// category in every line and in the system log; `allCases` gives the order
// in which the system log's loggers are made.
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

template <>
struct RawCases<DiagnosticCategory> {
    static constexpr std::array kCases{
        std::pair{DiagnosticCategory::app, std::string_view{"app"}},
        std::pair{DiagnosticCategory::ui, std::string_view{"ui"}},
        std::pair{DiagnosticCategory::panel, std::string_view{"panel"}},
        std::pair{DiagnosticCategory::jump, std::string_view{"jump"}},
        std::pair{DiagnosticCategory::card, std::string_view{"card"}},
        std::pair{DiagnosticCategory::monitor, std::string_view{"monitor"}},
        std::pair{DiagnosticCategory::crash, std::string_view{"crash"}},
        std::pair{DiagnosticCategory::hooks, std::string_view{"hooks"}},
        std::pair{DiagnosticCategory::desktop, std::string_view{"desktop"}},
        std::pair{DiagnosticCategory::dravenn, std::string_view{"dravenn"}},
        std::pair{DiagnosticCategory::settings, std::string_view{"settings"}},
    };
};
