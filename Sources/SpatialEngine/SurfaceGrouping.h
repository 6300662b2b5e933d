/*
 * A tagged value with four kinds. Each factory sets only the payload its kind uses and fixes the
 * rest, so the defaulted equality compares the kind and its own payload only.
 */
#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/SurfaceShape.h"

#include <optional>

// How the bubbles of one surface are shown together.
class SurfaceGrouping {
public:
    enum class Kind { capsule, rings, notch, bubble };
    using Edge = SurfaceShape::Edge;
    using Corner = SurfaceShape::Corner;

    static SurfaceGrouping capsule(Edge edge) {
        // The corner is fixed at top-left and the notch frame left empty, so two capsules on the
        // same edge compare equal.
        return SurfaceGrouping(Kind::capsule, edge, Corner::topLeft, {});
    }
    static SurfaceGrouping rings(Corner corner) {
        return SurfaceGrouping(Kind::rings, Edge::left, corner, {});
    }
    static SurfaceGrouping notch(Rect notchFrame) {
        return SurfaceGrouping(Kind::notch, Edge::left, Corner::topLeft, notchFrame);
    }
    static SurfaceGrouping bubble() { return SurfaceGrouping(Kind::bubble, Edge::left, Corner::topLeft, {}); }

    Kind kind() const { return m_kind; }
    Edge edge() const { return m_edge; }
    Corner corner() const { return m_corner; }
    const Rect& notchFrame() const { return m_notchFrame; }

    // Every kind but a lone bubble counts as fused, the notch included.
    bool isFused() const { return m_kind != Kind::bubble; }
    bool isDockedToNotch() const { return m_kind == Kind::notch; }
    // The shape a single bubble at the same place would have; none for the notch or a lone bubble.
    std::optional<SurfaceShape> anchoredShape() const;

    friend bool operator==(const SurfaceGrouping&, const SurfaceGrouping&) = default;

private:
    // Private so that a grouping can only be made through the factories, which keep the unused
    // fields fixed.
    SurfaceGrouping(Kind kind, Edge edge, Corner corner, Rect notchFrame)
        : m_kind(kind), m_edge(edge), m_corner(corner), m_notchFrame(notchFrame) {}

    Kind m_kind;
    Edge m_edge;
    Corner m_corner;
    Rect m_notchFrame;
};
