#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/NormalizedSurfacePosition.h"

// Turns frames into size-independent positions inside an area (a display's
// visible frame) and back. The two are inverse for a frame that fits.
namespace SurfacePositionResolver {

NormalizedSurfacePosition normalizedPosition(const Rect& frame, const Rect& area);

// A frame of `size` (limited to the area) at `position`, clamped into 0...1.
Rect frame(const NormalizedSurfacePosition& position, Size size, const Rect& area);

} // namespace SurfacePositionResolver
