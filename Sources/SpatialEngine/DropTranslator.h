#pragma once

#include "KestovarCore/Geometry.h"
#include "SpatialEngine/SurfaceShape.h"
#include "SpatialEngine/SurfaceSlotAllocator.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Turns the frame at which a dragged or thrown surface came to rest into a
// saved frame per module it shows. A surface that lands against an edge, in a
// corner or under the notch keeps its fused form there; one that lands in the
// open falls apart into single bubbles side by side.
class DropTranslator {
public:
    // The display at the drop.
    struct Geometry {
        Rect visibleFrame;         // the area bubbles live in
        std::optional<Rect> notch; // where a group docks
        Size bubblePanelSize;      // one bubble's panel
    };

    explicit DropTranslator(SurfaceSlotAllocator allocator) : m_allocator(allocator) {}

    const SurfaceSlotAllocator& allocator() const { return m_allocator; }

    // One (module id, frame) pair per module id, in the given order; when the
    // bubbles separate, as many as there are separated bubbles.
    std::vector<std::pair<std::string, Rect>> positions(const Rect& dropped,
                                                        const std::vector<std::string>& moduleIDs,
                                                        const std::optional<Geometry>& geometry) const;

    // One bubble at the same place: flush with an edge within the tolerance (right and bottom win), else
    // centred.
    static Rect equivalentBubble(const Rect& frame, Size size, const Rect& area);
    // Moved flush against the shape's edges; a circle stays.
    static Rect snapped(const Rect& frame, const SurfaceShape& shape, const Rect& area);

private:
    SurfaceSlotAllocator m_allocator;
};
