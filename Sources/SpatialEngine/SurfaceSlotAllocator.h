#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/Geometry.h"
#include "KestovarCore/PlacementMode.h"
#include "SpatialEngine/CapsuleMetrics.h"
#include "SpatialEngine/SurfaceGrouping.h"

#include <array>
#include <optional>
#include <vector>

// One surface: the bubbles it shows, where it stands and how they are fused.
struct SurfaceGroup {
    std::vector<int> members; // indices into the grouped frames, ascending
    Rect frame;
    SurfaceGrouping grouping = SurfaceGrouping::bubble();

    bool isFused() const { return grouping.isFused(); }

    friend bool operator==(const SurfaceGroup&, const SurfaceGroup&) = default;
};

// Where bubbles stand when the user has not placed them, and how bubbles
// that meet fuse into surfaces: capsules along an edge, rings in a corner,
// the notch strip, or single bubbles. Pure; top-left space.
class SurfaceSlotAllocator {
public:
    // The default slots in the order they are handed out.
    enum class Slot { topRight = 0, bottomRight = 1, topLeft = 2, bottomLeft = 3 };
    static constexpr std::array kAllSlots{Slot::topRight, Slot::bottomRight, Slot::topLeft, Slot::bottomLeft};

    // Within this distance (or past it) a rectangle touches an edge of its area.
    static constexpr double kEdgeTolerance = 20;
    static constexpr double kDefaultVisibleFootprint = 0.66;

    explicit SurfaceSlotAllocator(double gap) : m_gap(gap) {}

    double gap() const { return m_gap; }
    double visibleFootprint() const { return m_visibleFootprint; }

    // Centred under the notch, at the top of the area.
    Rect dockedFrame(Size size, const Rect& notch, const Rect& area) const;
    // Index 0 to 3 take the slots in order; later indices stack below the
    // bottom-left slot and are kept inside the area (so they overlap it).
    Rect defaultFrame(int index, Size size, const Rect& area) const;
    // One frame per entry: the saved frame when present, else docked under
    // the display's (effective) notch in automatic mode, else the default slot.
    std::vector<Rect> requestedFrames(const std::vector<std::optional<Rect>>& saved, Size size,
                                      PlacementMode mode, const DisplaySnapshot& display) const;
    // Fuses overlapping bubbles into surfaces, in cluster order.
    std::vector<SurfaceGroup> grouped(const std::vector<Rect>& frames, double base,
                                      const std::optional<Rect>& notch, const Rect& area) const;
    // `members` (not empty, valid indices) laid out side by side as single bubbles around their union.
    std::vector<SurfaceGroup> separated(const std::vector<int>& members, const std::vector<Rect>& frames,
                                        double base, const Rect& area) const;

    // Connected components of overlapping cores, each ascending, ordered by their lowest index.
    std::vector<std::vector<int>> groups(const std::vector<Rect>& frames) const;
    // Edges within the tolerance, nearest first; ties keep left, right, top, bottom.
    static std::vector<SurfaceShape::Edge> touchedEdges(const Rect& rect, const Rect& area);
    static std::optional<SurfaceShape::Corner> corner(const std::vector<SurfaceShape::Edge>& edges);
    static Rect capsuleFrame(const CapsuleMetrics& metrics, const Rect& centeredOn, const Rect& area);

private:
    Rect core(const Rect& frame) const;

    double m_gap;
    double m_visibleFootprint = kDefaultVisibleFootprint;
};
