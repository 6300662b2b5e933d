/*
 * Interpolates linearly between the resting and expanded capsule sizes, each given as a fraction
 * of the base length.
 */
#include "SpatialEngine/CapsuleMetrics.h"

#include "SpatialEngine/FusedExpansion.h"

#include <algorithm>

CapsuleMetrics::CapsuleMetrics(SurfaceShape::Edge edge, int segmentCount, double base)
    : edge(edge), segmentCount(std::max(segmentCount, FusedExpansion::kMinimumCount)), base(base) {}

double CapsuleMetrics::depth(double expansion) const {
    // With base 40, depth is 12 at rest and 29.44 when fully expanded. Expansions outside the
    // range are clamped first.
    return base * (0.3 + 0.436 * FusedExpansion::clamped(expansion));
}

double CapsuleMetrics::segmentExtent(double expansion) const {
    return base * (0.45 + 0.45 * FusedExpansion::clamped(expansion));
}

Size CapsuleMetrics::size(double expansion) const {
    const double d = depth(expansion);
    const double l = length(expansion);
    return isVertical() ? Size{d, l} : Size{l, d};
}

Size CapsuleMetrics::panelSize() const {
    const double d = 0.736 * base;
    // Uses the same fractions as depth and segmentExtent at expansion 1 (0.3 + 0.436 and 0.45 +
    // 0.45), so this equals size(1.0) and must change along with them.
    const double l = 0.9 * base * segmentCount;
    return isVertical() ? Size{d, l} : Size{l, d};
}
