#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/SurfaceShape.h"

// Size of bubbles fused into concentric quarter-ring bands around a corner,
// from one base length, in points. Expansions as for `CapsuleMetrics`.
struct RingMetrics {
    struct Radii {
        double inner = 0;
        double outer = 0;
        friend bool operator==(const Radii&, const Radii&) = default;
    };

    SurfaceShape::Corner corner = SurfaceShape::Corner::topLeft;
    int bandCount = 2;
    double base = 0;

    // Rings have at least two bands.
    RingMetrics(SurfaceShape::Corner corner, int bandCount, double base);

    // Where the innermost band begins, measured from the corner.
    double innerRadius(double expansion) const;
    // Radial thickness of one band.
    double thickness(double expansion) const;
    // Band 0 is the innermost.
    Radii radii(int index, double expansion) const;
    double outerRadius(double expansion) const {
        return innerRadius(expansion) + bandCount * thickness(expansion);
    }
    // The outer radius at full expansion: 0.13 × base plus 0.55 × base per band.
    double panelSide() const { return base * 0.13 + base * 0.55 * bandCount; }
    Size panelSize() const { return {panelSide(), panelSide()}; }

    double innerRadius(bool isExpanded) const { return innerRadius(isExpanded ? 1.0 : 0.0); }
    double thickness(bool isExpanded) const { return thickness(isExpanded ? 1.0 : 0.0); }
    Radii radii(int index, bool isExpanded) const { return radii(index, isExpanded ? 1.0 : 0.0); }
    double outerRadius(bool isExpanded) const { return outerRadius(isExpanded ? 1.0 : 0.0); }

    // The base that gives a panel of `side` for `bandCount` bands (at least 2).
    static double baseForPanelSide(double side, int bandCount);

    friend bool operator==(const RingMetrics&, const RingMetrics&) = default;
};
