/*
 * Lists the area edges a shape rests against: one for a half-moon, top or bottom then left or
 * right for a corner, and none for a circle.
 */
#include "SpatialEngine/SurfaceShape.h"

std::vector<SurfaceShape::Edge> SurfaceShape::anchoredEdges() const {
    switch (m_kind) {
    case Kind::halfMoon:
        return {m_edge};
    case Kind::corner:
        switch (m_corner) {
        case Corner::topLeft:
            return {Edge::top, Edge::left};
        case Corner::topRight:
            return {Edge::top, Edge::right};
        case Corner::bottomLeft:
            return {Edge::bottom, Edge::left};
        case Corner::bottomRight:
            return {Edge::bottom, Edge::right};
        }
        break;
    case Kind::circle:
        break;
    }
    return {};
}
