#include "SpatialEngine/RingMetrics.h"

#include <algorithm>

namespace {

constexpr int kMinimumFusedCount = 2;

double clampedExpansion(double e) {
    return e > 0 ? std::min(e, 1.0) : 0.0;
}

} // namespace

RingMetrics::RingMetrics(SurfaceShape::Corner corner, int bandCount, double base)
    : corner(corner), bandCount(std::max(bandCount, kMinimumFusedCount)), base(base) {}

double RingMetrics::innerRadius(double expansion) const {
    return base * (0.12 + (0.13 - 0.12) * clampedExpansion(expansion));
}

double RingMetrics::thickness(double expansion) const {
    return base * (0.34 + (0.55 - 0.34) * clampedExpansion(expansion));
}

RingMetrics::Radii RingMetrics::radii(int index, double expansion) const {
    const double inner = innerRadius(expansion);
    const double band = thickness(expansion);
    return {inner + index * band, inner + (index + 1) * band};
}

double RingMetrics::baseForPanelSide(double side, int bandCount) {
    return side / (std::max(bandCount, kMinimumFusedCount) * 0.55 + 0.13);
}
