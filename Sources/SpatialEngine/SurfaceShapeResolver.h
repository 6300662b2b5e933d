#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/SurfaceShape.h"

// The shape of a lone bubble from the edges of its area it comes near.
class SurfaceShapeResolver {
public:
    // A side is near when the frame is at most this many points from it (or past it).
    explicit SurfaceShapeResolver(double anchorTolerance) : m_anchorTolerance(anchorTolerance) {}

    double anchorTolerance() const { return m_anchorTolerance; }

    // Corners before edges; top before bottom before left before right.
    SurfaceShape shape(const Rect& frame, const Rect& area) const;

private:
    double m_anchorTolerance;
};
