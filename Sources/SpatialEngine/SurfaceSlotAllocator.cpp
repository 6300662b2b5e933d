/*
 * Computes where bubbles stand and how they fuse. requestedFrames gives each bubble a saved,
 * notch-docked or default slot frame. grouped then clusters frames whose shrunken cores come
 * within half the gap of each other. Each cluster becomes one or more surfaces: a lone bubble, at
 * most one notch panel, corner rings, an edge capsule, or separate bubbles when it touches no
 * edge. Frames are identified by their index in the input vector.
 */
#include "SpatialEngine/SurfaceSlotAllocator.h"

#include "KestovarCore/NotchMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

using Edge = SurfaceShape::Edge;
using Corner = SurfaceShape::Corner;

// The notch panel takes clusters of up to six bubbles; larger ones fall through to rings, capsules
// or separation.
constexpr int kMaximumNotchMembers = 6;
constexpr double kNotchReach = 20;       // how far below the area's top a cluster may start and still dock
// With a base of 40 the step is 34 points, so three separated bubbles centre at the union's midX
// minus 34, at it, and plus 34.
constexpr double kSeparationStep = 0.85; // of the base, between the centres of separated bubbles

// Raised to `low` first, then lowered to `high`: when the range is empty the upper bound wins.
double limited(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

// Seeds the union with the first member's frame, so `members` must not be empty.
Rect unionOf(const std::vector<int>& members, const std::vector<Rect>& frames) {
    Rect u = frames[static_cast<std::size_t>(members.front())];
    for (const int m : members) {
        u = u.united(frames[static_cast<std::size_t>(m)]);
    }
    return u;
}

} // namespace

Rect SurfaceSlotAllocator::dockedFrame(Size size, const Rect& notch, const Rect& area) const {
    return {notch.midX() - size.width / 2, area.minY(), size.width, size.height};
}

Rect SurfaceSlotAllocator::defaultFrame(int index, Size size, const Rect& area) const {
    // Negative indices clamp to the first slot. Indices above 3 take the bottom-left slot and are
    // then shifted.
    const Slot slot = kAllSlots[static_cast<std::size_t>(std::clamp(index, 0, 3))];
    const bool right = slot == Slot::topRight || slot == Slot::bottomRight;
    const bool top = slot == Slot::topRight || slot == Slot::topLeft;
    const double x = right ? area.maxX() - size.width : area.minX();
    double y = top ? area.minY() : area.maxY() - size.height;
    if (index > 3) {
        // Stacked below the bottom-left slot, then kept inside the area, which returns it to that slot.
        y = std::min(y + (size.height + m_gap) * (index - 3), area.maxY() - size.height);
    }
    return {x, y, size.width, size.height};
}

std::vector<Rect> SurfaceSlotAllocator::requestedFrames(const std::vector<std::optional<Rect>>& saved,
                                                        Size size, PlacementMode mode,
                                                        const DisplaySnapshot& display) const {
    std::vector<Rect> frames;
    frames.reserve(saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) {
            frames.push_back(*saved[i]);
        } else if (mode == PlacementMode::automatic) {
            frames.push_back(dockedFrame(size, display.effectiveNotchFrame(), display.visibleFrame));
        } else {
            frames.push_back(defaultFrame(static_cast<int>(i), size, display.visibleFrame));
        }
    }
    return frames;
}

Rect SurfaceSlotAllocator::core(const Rect& frame) const {
    // With the default footprint of 0.66 the inset is 0.17 of each dimension, so a 100-point frame
    // gives a 66-point core.
    const double inset = (1 - m_visibleFootprint) / 2;
    return frame.insetBy(frame.width * inset, frame.height * inset);
}

// Grows each cluster transitively. A remaining frame joins when its core, grown by half the gap,
// meets any member's core. Passes repeat until one adds nothing, so a chain A–B–C forms one
// cluster even when A and C are far apart.
std::vector<std::vector<int>> SurfaceSlotAllocator::groups(const std::vector<Rect>& frames) const {
    std::vector<Rect> cores;
    cores.reserve(frames.size());
    for (const Rect& f : frames) {
        cores.push_back(core(f));
    }
    const double reach = m_gap / 2;
    std::vector<int> remaining;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        remaining.push_back(i);
    }
    std::vector<std::vector<int>> clusters;
    while (!remaining.empty()) {
        std::vector<int> cluster{remaining.front()};
        remaining.erase(remaining.begin());
        bool grew = true;
        while (grew) {
            grew = false;
            for (auto it = remaining.begin(); it != remaining.end();) {
                const Rect grown = cores[static_cast<std::size_t>(*it)].insetBy(-reach, -reach);
                const bool joins = std::any_of(cluster.begin(), cluster.end(), [&](int member) {
                    return grown.intersects(cores[static_cast<std::size_t>(member)]);
                });
                if (joins) {
                    cluster.push_back(*it);
                    it = remaining.erase(it);
                    grew = true;
                } else {
                    ++it;
                }
            }
        }
        // Across passes a lower index can join after a higher one, so members are sorted to stay
        // ascending.
        std::sort(cluster.begin(), cluster.end());
        clusters.push_back(std::move(cluster));
    }
    return clusters;
}

// Distances are signed, so a rectangle past an edge touches it with a negative distance and sorts
// before the others.
std::vector<Edge> SurfaceSlotAllocator::touchedEdges(const Rect& rect, const Rect& area) {
    const std::pair<Edge, double> distances[] = {
        {Edge::left, rect.minX() - area.minX()},
        {Edge::right, area.maxX() - rect.maxX()},
        {Edge::top, rect.minY() - area.minY()},
        {Edge::bottom, area.maxY() - rect.maxY()},
    };
    std::vector<std::pair<Edge, double>> touched;
    for (const auto& entry : distances) {
        if (entry.second <= kEdgeTolerance) {
            touched.push_back(entry);
        }
    }
    // The stable sort keeps left, right, top, bottom order among equal distances, so a rectangle
    // flush with the left and top lists left first.
    std::stable_sort(touched.begin(), touched.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<Edge> edges;
    for (const auto& entry : touched) {
        edges.push_back(entry.first);
    }
    return edges;
}

// Takes the first top-or-bottom edge and the first side edge from the nearest-first list. A
// rectangle touching both top and bottom therefore gets the nearer of the two.
std::optional<Corner> SurfaceSlotAllocator::corner(const std::vector<Edge>& edges) {
    const auto vertical =
        std::find_if(edges.begin(), edges.end(), [](Edge e) { return e == Edge::top || e == Edge::bottom; });
    const auto side =
        std::find_if(edges.begin(), edges.end(), [](Edge e) { return e == Edge::left || e == Edge::right; });
    if (vertical == edges.end() || side == edges.end()) {
        return std::nullopt;
    }
    if (*vertical == Edge::top) {
        return *side == Edge::left ? Corner::topLeft : Corner::topRight;
    }
    return *side == Edge::left ? Corner::bottomLeft : Corner::bottomRight;
}

// Length grows with the segment count. A base of 40 and three segments give a horizontal capsule
// 108 long and 29.44 deep, centred on the union and flush with its edge.
Rect SurfaceSlotAllocator::capsuleFrame(const CapsuleMetrics& metrics, const Rect& u, const Rect& area) {
    const double length = 0.9 * metrics.base * metrics.segmentCount;
    const double depth = 0.736 * metrics.base;
    switch (metrics.edge) {
    case Edge::top:
    case Edge::bottom: {
        const double y = metrics.edge == Edge::top ? area.minY() : area.maxY() - depth;
        // The upper bound never drops below area.minX, so a capsule longer than the area starts at
        // the area's left edge.
        const double x =
            limited(u.midX() - length / 2, area.minX(), std::max(area.minX(), area.maxX() - length));
        return {x, y, length, depth};
    }
    case Edge::left:
    case Edge::right: {
        const double x = metrics.edge == Edge::left ? area.minX() : area.maxX() - depth;
        const double y =
            limited(u.midY() - length / 2, area.minY(), std::max(area.minY(), area.maxY() - length));
        return {x, y, depth, length};
    }
    }
    return {};
}

std::vector<SurfaceGroup> SurfaceSlotAllocator::separated(const std::vector<int>& members,
                                                          const std::vector<Rect>& frames, double base,
                                                          const Rect& area) const {
    const Rect u = unionOf(members, frames);
    const Rect& first = frames[static_cast<std::size_t>(members.front())];
    const double w = first.width;
    const double h = first.height;
    const double step = kSeparationStep * base;
    const double n = static_cast<double>(members.size());
    std::vector<SurfaceGroup> result;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const double centre = u.midX() - step * (n - 1) / 2 + step * static_cast<double>(k);
        const double x = std::min(std::max(centre - w / 2, area.minX()), area.maxX() - w);
        const double y = std::min(std::max(u.midY() - h / 2, area.minY()), area.maxY() - h);
        result.push_back({{members[k]}, {x, y, w, h}, SurfaceGrouping::bubble()});
    }
    return result;
}

std::vector<SurfaceGroup> SurfaceSlotAllocator::grouped(const std::vector<Rect>& frames, double base,
                                                        const std::optional<Rect>& notch,
                                                        const Rect& area) const {
    std::vector<SurfaceGroup> result;
    // Only one cluster may take the notch. The flag starts false when there is no notch and drops
    // once a cluster docks, so later qualifying clusters fall through to rings or capsules.
    bool notchIsFree = notch.has_value();
    for (const auto& members : groups(frames)) {
        if (members.size() == 1) {
            result.push_back(
                {members, frames[static_cast<std::size_t>(members.front())], SurfaceGrouping::bubble()});
            continue;
        }
        const Rect u = unionOf(members, frames);
        const auto edges = touchedEdges(u, area);
        const int count = static_cast<int>(members.size());

        // One cluster at most docks under the notch.
        if (notchIsFree && count <= kMaximumNotchMembers && u.minY() <= area.minY() + kNotchReach &&
            std::abs(u.midX() - notch->midX()) <= notch->width) {
            // The cluster docks when its union starts within 20 points of the area's top and its
            // centre lies within one notch width of the notch's centre. The panel frame then comes
            // from NotchMetrics, not from the bubbles' frames.
            const NotchMetrics metrics(*notch, count, NotchPreferences::RestingTabs::two);
            result.push_back({members, metrics.panelFrame(), SurfaceGrouping::notch(*notch)});
            notchIsFree = false;
            continue;
        }
        if (const auto c = corner(edges)) {
            // The square grows by 0.55 base per member on top of a 0.13 base margin. With a base
            // of 40 and three members the side is 5.2 + 66 = 71.2 points, flush with the corner.
            const double side = base * 0.13 + base * 0.55 * count;
            const bool left = *c == Corner::topLeft || *c == Corner::bottomLeft;
            const bool top = *c == Corner::topLeft || *c == Corner::topRight;
            const Rect frame{left ? area.minX() : area.maxX() - side, top ? area.minY() : area.maxY() - side,
                             side, side};
            result.push_back({members, frame, SurfaceGrouping::rings(*c)});
            continue;
        }
        // A cluster touching a single edge, or only opposite edges, becomes a capsule on the
        // nearest edge.
        if (!edges.empty()) {
            const CapsuleMetrics metrics(edges.front(), count, base);
            result.push_back(
                {members, capsuleFrame(metrics, u, area), SurfaceGrouping::capsule(edges.front())});
            continue;
        }
        // A cluster in the open, touching no edge, is split back into single bubbles rather than
        // fused.
        auto apart = separated(members, frames, base, area);
        result.insert(result.end(), apart.begin(), apart.end());
    }
    return result;
}
