#include "SpatialEngine/CapsuleMetrics.h"

#include <algorithm>

namespace {

constexpr int kMinimumFusedCount = 2;

double clampedExpansion(double e) {
    return e > 0 ? std::min(e, 1.0) : 0.0;
}

} // namespace

CapsuleMetrics::CapsuleMetrics(SurfaceShape::Edge edge, int segmentCount, double base)
    : edge(edge), segmentCount(std::max(segmentCount, kMinimumFusedCount)), base(base) {}

double CapsuleMetrics::depth(double expansion) const {
    return base * (0.3 + 0.436 * clampedExpansion(expansion));
}

double CapsuleMetrics::segmentExtent(double expansion) const {
    return base * (0.45 + 0.45 * clampedExpansion(expansion));
}

Size CapsuleMetrics::size(double expansion) const {
    const double d = depth(expansion);
    const double l = length(expansion);
    return isVertical() ? Size{d, l} : Size{l, d};
}

Size CapsuleMetrics::panelSize() const {
    const double d = 0.736 * base;
    const double l = 0.9 * base * segmentCount;
    return isVertical() ? Size{d, l} : Size{l, d};
}
