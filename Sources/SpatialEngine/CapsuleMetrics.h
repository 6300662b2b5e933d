#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/SurfaceShape.h"

// Size of bubbles fused into a capsule along an edge, from one base length
// (in practice the bubble size), in points. An expansion runs from 0 (resting)
// to 1 (fully expanded under the pointer) and is clamped to that range; each
// `isExpanded` twin is the expansion at 1 or 0.
struct CapsuleMetrics {
    SurfaceShape::Edge edge = SurfaceShape::Edge::left;
    int segmentCount = 2;
    double base = 0;

    // A capsule has at least two segments.
    CapsuleMetrics(SurfaceShape::Edge edge, int segmentCount, double base);

    bool isVertical() const { return edge == SurfaceShape::Edge::left || edge == SurfaceShape::Edge::right; }
    // How far the capsule reaches out from its edge.
    double depth(double expansion) const;
    // One segment's length along the edge.
    double segmentExtent(double expansion) const;
    double length(double expansion) const { return segmentExtent(expansion) * segmentCount; }
    Size size(double expansion) const;
    // The size at full expansion: depth 0.736 × base, length 0.9 × base per segment.
    Size panelSize() const;
    double cornerRadius(double expansion) const { return depth(expansion) * 0.7; }

    double depth(bool isExpanded) const { return depth(isExpanded ? 1.0 : 0.0); }
    double segmentExtent(bool isExpanded) const { return segmentExtent(isExpanded ? 1.0 : 0.0); }
    double length(bool isExpanded) const { return length(isExpanded ? 1.0 : 0.0); }
    Size size(bool isExpanded) const { return size(isExpanded ? 1.0 : 0.0); }
    double cornerRadius(bool isExpanded) const { return cornerRadius(isExpanded ? 1.0 : 0.0); }

    friend bool operator==(const CapsuleMetrics&, const CapsuleMetrics&) = default;
};
