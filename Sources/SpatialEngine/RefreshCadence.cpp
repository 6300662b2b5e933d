/*
 * Picks the sleep length. With idleAfter 5, a change 3 s ago gives activeInterval; one exactly 5 s
 * ago gives idleInterval.
 */
#include "SpatialEngine/RefreshCadence.h"

std::chrono::milliseconds RefreshCadence::interval(Clock::TimePoint now,
                                                   std::optional<Clock::TimePoint> lastChangeAt) const {
    if (!lastChangeAt) {
        return activeInterval;
    }
    const double elapsed = std::chrono::duration<double>(now - *lastChangeAt).count();
    return elapsed < idleAfter ? activeInterval : idleInterval;
}
