#pragma once

#include "KestovarCore/Clock.h"

#include <chrono>
#include <optional>

// How long the workspace loop sleeps between two refreshes: fast for a while
// after the desktop's topology changed, slower once it has been quiet.
struct RefreshCadence {
    std::chrono::milliseconds activeInterval;
    std::chrono::milliseconds idleInterval;
    double idleAfter; // seconds after the last topology change

    // Active while no change is recorded, or the last one is less than
    // `idleAfter` old (a change "in the future" counts as recent).
    std::chrono::milliseconds interval(Clock::TimePoint now,
                                       std::optional<Clock::TimePoint> lastChangeAt) const;

    friend bool operator==(const RefreshCadence&, const RefreshCadence&) = default;
};
