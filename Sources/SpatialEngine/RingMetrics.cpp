/*
 * Sizes quarter-ring bands from one base. As expansion goes from 0 to 1, the inner radius grows
 * from 0.12 × base to 0.13 × base and each band's thickness from 0.34 × base to 0.55 × base. Band
 * i runs from inner + i × thickness to inner + (i + 1) × thickness.
 */
#include "SpatialEngine/RingMetrics.h"

#include "SpatialEngine/FusedExpansion.h"

#include <algorithm>

// A band count below 2 is raised to 2, so outerRadius and panelSide always cover at least two
// bands.
RingMetrics::RingMetrics(SurfaceShape::Corner corner, int bandCount, double base)
    : corner(corner), bandCount(std::max(bandCount, FusedExpansion::kMinimumCount)), base(base) {}

double RingMetrics::innerRadius(double expansion) const {
    return base * (0.12 + (0.13 - 0.12) * FusedExpansion::clamped(expansion));
}

double RingMetrics::thickness(double expansion) const {
    return base * (0.34 + (0.55 - 0.34) * FusedExpansion::clamped(expansion));
}

RingMetrics::Radii RingMetrics::radii(int index, double expansion) const {
    const double inner = innerRadius(expansion);
    const double band = thickness(expansion);
    return {inner + index * band, inner + (index + 1) * band};
}

// Inverts panelSide: side 123 with 2 bands gives 123 / (2 × 0.55 + 0.13) = 100, and a base of 100
// gives 13 + 110 = 123 back.
double RingMetrics::baseForPanelSide(double side, int bandCount) {
    return side / (std::max(bandCount, FusedExpansion::kMinimumCount) * 0.55 + 0.13);
}
