/*
 * Decides whether a released drag is a throw by its speed. It projects the glide with the summed
 * per-millisecond decay factor, clamps the landing frame into the area, and times the glide from
 * the distance between centres.
 */
#include "SpatialEngine/ThrowProjection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDurationFactor = 2.1;
constexpr double kShortestGlide = 0.22;
constexpr double kLongestGlide = 1.0;

} // namespace

double ThrowProjection::distance(double forSpeed) const {
    return forSpeed * glideFactor();
}

std::optional<Rect> ThrowProjection::landing(const Rect& frame, Point velocity, const Rect& area) const {
    if (std::hypot(velocity.x, velocity.y) < threshold) {
        return std::nullopt;
    }
    const double f = glideFactor();
    double x = frame.minX() + velocity.x * f;
    double y = frame.minY() + velocity.y * f;
    // The inner max makes the lower bound win when the frame is wider than the area, pinning it to
    // the area's left.
    x = std::min(std::max(x, area.minX()), std::max(area.minX(), area.maxX() - frame.width));
    y = std::min(std::max(y, area.minY()), std::max(area.minY(), area.maxY() - frame.height));
    return Rect{x, y, frame.width, frame.height};
}

double ThrowProjection::duration(const Rect& from, const Rect& to, double speed) const {
    const Point a = from.center();
    const Point b = to.center();
    // A speed below 1 is treated as 1 to avoid dividing by zero; the result is then clamped to
    // 0.22...1 seconds.
    const double seconds = std::hypot(b.x - a.x, b.y - a.y) / std::max(speed, 1.0) * kDurationFactor;
    return std::min(std::max(seconds, kShortestGlide), kLongestGlide);
}
