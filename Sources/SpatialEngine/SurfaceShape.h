#pragma once

#include <vector>

// The shape a bubble takes where it stands: flattened against one edge of its
// area, tucked into a corner, or round in the open. `top` is the edge with the
// smaller y in the snapshot's top-left space.
class SurfaceShape {
public:
    enum class Edge { left, right, top, bottom };
    enum class Corner { topLeft, topRight, bottomLeft, bottomRight };
    enum class Kind { halfMoon, corner, circle };

    static SurfaceShape halfMoon(Edge edge) { return SurfaceShape(Kind::halfMoon, edge, Corner::topLeft); }
    static SurfaceShape corner(Corner corner) { return SurfaceShape(Kind::corner, Edge::left, corner); }
    static SurfaceShape circle() { return SurfaceShape(Kind::circle, Edge::left, Corner::topLeft); }

    Kind kind() const { return m_kind; }
    // Meaningful only for the kind that carries it.
    Edge edge() const { return m_edge; }
    Corner cornerValue() const { return m_corner; }

    bool isAnchored() const { return m_kind != Kind::circle; }
    // A corner lists its horizontal edge first, then its side edge.
    std::vector<Edge> anchoredEdges() const;

    friend bool operator==(const SurfaceShape&, const SurfaceShape&) = default;

private:
    SurfaceShape(Kind kind, Edge edge, Corner corner) : m_kind(kind), m_edge(edge), m_corner(corner) {}

    // The unused payload stays at a fixed value so that equality compares the choice and its own value only.
    Kind m_kind;
    Edge m_edge;
    Corner m_corner;
};
