/*
 * Turns a drop frame into one saved frame per module. With a single module or no display geometry,
 * every module gets the drop frame as it is. Otherwise the drop is reduced to one bubble-sized
 * frame, and identical copies of it go through the allocator's grouping. If that yields one group
 * with an anchored shape, or one docked to a present notch, all modules share the snapped or
 * docked frame. Otherwise each module takes the frame of the group at its own index.
 */
#include "SpatialEngine/DropTranslator.h"

#include <algorithm>

namespace {

constexpr double kEdgeTolerance = SurfaceSlotAllocator::kEdgeTolerance;

} // namespace

Rect DropTranslator::equivalentBubble(const Rect& frame, Size size, const Rect& area) {
    // The left test runs first and the right test then overrides it, so a frame near both edges
    // ends flush right. A frame left of the area gives a negative difference and also counts as
    // flush. Example: area 0…400, frame x 100 and width 60 (midX 130), bubble width 40 → x = 110.
    double x = frame.minX() - area.minX() <= kEdgeTolerance ? area.minX() : frame.midX() - size.width / 2;
    if (area.maxX() - frame.maxX() <= kEdgeTolerance) {
        x = area.maxX() - size.width;
    }
    // Same rule vertically: near the top gives area.minY, near the bottom overrides it, else the
    // bubble is centred on the frame.
    double y = frame.minY() - area.minY() <= kEdgeTolerance ? area.minY() : frame.midY() - size.height / 2;
    if (area.maxY() - frame.maxY() <= kEdgeTolerance) {
        y = area.maxY() - size.height;
    }
    return {x, y, size.width, size.height};
}

// Each anchored edge overrides one coordinate, in the order anchoredEdges lists them. Right uses
// the frame's own width: area 0…400, width 40 → x = 360.
Rect DropTranslator::snapped(const Rect& frame, const SurfaceShape& shape, const Rect& area) {
    Rect result = frame;
    for (const auto edge : shape.anchoredEdges()) {
        switch (edge) {
        case SurfaceShape::Edge::left:
            result.x = area.minX();
            break;
        case SurfaceShape::Edge::right:
            result.x = area.maxX() - frame.width;
            break;
        case SurfaceShape::Edge::top:
            result.y = area.minY();
            break;
        case SurfaceShape::Edge::bottom:
            result.y = area.maxY() - frame.height;
            break;
        }
    }
    return result;
}

std::vector<std::pair<std::string, Rect>>
DropTranslator::positions(const Rect& dropped, const std::vector<std::string>& moduleIDs,
                          const std::optional<Geometry>& geometry) const {
    std::vector<std::pair<std::string, Rect>> result;
    // A single module never goes through grouping, and without geometry there is no area or panel
    // size to group in.
    if (moduleIDs.size() == 1 || (!moduleIDs.empty() && !geometry)) {
        for (const auto& id : moduleIDs) {
            result.emplace_back(id, dropped);
        }
        return result;
    }
    // Empty ids with geometry: nothing to place.
    if (moduleIDs.empty()) {
        return result;
    }
    const Rect& area = geometry->visibleFrame;
    const Size panel = geometry->bubblePanelSize;
    const Rect bubble = equivalentBubble(dropped, panel, area);
    // Identical copies always form one cluster, so the grouping tells the form the surface takes here.
    const std::vector<Rect> copies(moduleIDs.size(), bubble);
    // The smaller panel side, for example 40 for a 60 × 40 panel, is the base passed to the
    // allocator.
    const double base = std::min(panel.width, panel.height);
    const auto groups = m_allocator.grouped(copies, base, geometry->notch, area);

    // The anchored-shape check comes before the notch check, so an anchored grouping wins over
    // docking.
    if (groups.size() == 1) {
        if (const auto shape = groups.front().grouping.anchoredShape()) {
            const Rect snappedBubble = snapped(bubble, *shape, area);
            for (const auto& id : moduleIDs) {
                result.emplace_back(id, snappedBubble);
            }
            return result;
        }
        // Docking also needs the notch rectangle to be present. The panel is centred on its midX
        // at the area's top: notch midX 500, panel width 60 → x 470.
        if (groups.front().grouping.isDockedToNotch() && geometry->notch) {
            const Rect docked{geometry->notch->midX() - panel.width / 2, area.minY(), panel.width,
                              panel.height};
            for (const auto& id : moduleIDs) {
                result.emplace_back(id, docked);
            }
            return result;
        }
    }
    // This is reached with several groups, or with one group that is neither anchored nor docked.
    // Ids and groups are paired by index, and extras on either side are dropped, so the result can
    // be shorter than moduleIDs.
    for (std::size_t k = 0; k < std::min(groups.size(), moduleIDs.size()); ++k) {
        result.emplace_back(moduleIDs[k], groups[k].frame);
    }
    return result;
}
