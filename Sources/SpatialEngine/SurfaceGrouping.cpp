/*
 * Capsules map to a half-moon on their edge and rings to their corner's shape; notch and bubble
 * yield none.
 */
#include "SpatialEngine/SurfaceGrouping.h"

std::optional<SurfaceShape> SurfaceGrouping::anchoredShape() const {
    switch (m_kind) {
    case Kind::capsule:
        return SurfaceShape::halfMoon(m_edge);
    case Kind::rings:
        return SurfaceShape::corner(m_corner);
    case Kind::notch:
    case Kind::bubble:
        break;
    }
    return std::nullopt;
}
