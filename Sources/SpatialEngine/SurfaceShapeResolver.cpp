/*
 * Classifies a frame by which area sides lie within the tolerance. Pairs of adjacent sides are
 * checked before single sides, so a frame near two meeting sides gets a corner shape.
 */
#include "SpatialEngine/SurfaceShapeResolver.h"

SurfaceShape SurfaceShapeResolver::shape(const Rect& frame, const Rect& area) const {
    const double t = m_anchorTolerance;
    // The differences are signed, so a frame that pokes past a side also counts as near it.
    const bool left = frame.minX() - area.minX() <= t;
    const bool right = area.maxX() - frame.maxX() <= t;
    const bool top = frame.minY() - area.minY() <= t;
    const bool bottom = area.maxY() - frame.maxY() <= t;
    using Corner = SurfaceShape::Corner;
    using Edge = SurfaceShape::Edge;
    if (top && left) {
        return SurfaceShape::corner(Corner::topLeft);
    }
    if (top && right) {
        return SurfaceShape::corner(Corner::topRight);
    }
    if (bottom && left) {
        return SurfaceShape::corner(Corner::bottomLeft);
    }
    if (bottom && right) {
        return SurfaceShape::corner(Corner::bottomRight);
    }
    // A frame near both top and bottom but neither side, as in a full-height area, gets the top
    // half-moon.
    if (top) {
        return SurfaceShape::halfMoon(Edge::top);
    }
    if (bottom) {
        return SurfaceShape::halfMoon(Edge::bottom);
    }
    if (left) {
        return SurfaceShape::halfMoon(Edge::left);
    }
    if (right) {
        return SurfaceShape::halfMoon(Edge::right);
    }
    return SurfaceShape::circle();
}
