#pragma once

#include <cstdint>
#include <optional>

// CPU time and memory footprint of one process at one moment.
struct ProcessResources {
    // The shortest sampling window, in seconds, for which a CPU percentage is given.
    static constexpr double shortestWindow = 0.2;

    double cpuTime = 0;              // seconds of user plus system time since the start
    std::uint64_t residentBytes = 0; // anonymous resident memory plus swap, see AgentProcesses

    bool operator==(const ProcessResources&) const = default;

    // Percent of one core used between two `cpuTime` readings `elapsed`
    // wall-clock seconds apart; no upper clamp, so several busy cores exceed 100.
    // Absent for a window shorter than `shortestWindow`, a reading that went
    // down (a reused pid) or a value that is not a number.
    static std::optional<double> cpuPercent(double previous, double current, double elapsed);
};
