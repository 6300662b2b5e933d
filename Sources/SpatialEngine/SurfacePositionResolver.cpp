/*
 * Maps a frame to a 0...1 position within the slack an area leaves for it, and back. Both
 * directions scale by the same slack length, so they invert for a frame that fits.
 */
#include "SpatialEngine/SurfacePositionResolver.h"

#include <algorithm>

namespace {

double unit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// This is the slack along one axis. It is zero when the frame is as large as the area or larger;
// e.g. an area 1000 wide and a frame 200 wide leave 800.
double room(double areaLength, double frameLength) {
    return std::max(0.0, areaLength - frameLength);
}

} // namespace

namespace SurfacePositionResolver {

NormalizedSurfacePosition normalizedPosition(const Rect& frame, const Rect& area) {
    const double horizontal = room(area.width, frame.width);
    const double vertical = room(area.height, frame.height);
    // No slack gives position 0 instead of dividing by zero. A frame 400 in from the left with 800
    // slack gives x 0.5.
    return {horizontal > 0 ? unit((frame.minX() - area.minX()) / horizontal) : 0,
            vertical > 0 ? unit((frame.minY() - area.minY()) / vertical) : 0};
}

Rect frame(const NormalizedSurfacePosition& position, Size size, const Rect& area) {
    const double width = std::min(std::max(size.width, 0.0), area.width);
    const double height = std::min(std::max(size.height, 0.0), area.height);
    return {area.minX() + unit(position.x) * room(area.width, width),
            area.minY() + unit(position.y) * room(area.height, height), width, height};
}

} // namespace SurfacePositionResolver
