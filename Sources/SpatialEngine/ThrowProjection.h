#pragma once

#include "KestovarCore/Geometry.h"

#include <optional>

// Whether a released drag was a fling, where the surface glides to (with
// decaying speed, stopping inside the area) and how long the glide lasts.
struct ThrowProjection {
    double decelerationRate; // fraction of speed kept per millisecond
    double threshold;        // the smallest speed, in points per second, that counts as a throw

    // Glide distance in points for a speed in points per second.
    double distance(double forSpeed) const;
    // Nothing when the release was too slow to be a throw. `velocity` is in points per second.
    std::optional<Rect> landing(const Rect& frame, Point velocity, const Rect& area) const;
    // Seconds, between 0.22 and 1.
    double duration(const Rect& from, const Rect& to, double speed) const;

    friend bool operator==(const ThrowProjection&, const ThrowProjection&) = default;

private:
    // Distance per unit of speed: the sum of the per-millisecond decay series.
    double glideFactor() const { return decelerationRate / (1 - decelerationRate) / 1000; }
};
