#pragma once

#include "KestovarCore/Clock.h"
#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/Geometry.h"
#include "KestovarCore/LayoutDecision.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/SurfacePlacement.h"
#include "KestovarCore/WorkspaceSnapshot.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class PlacementStabilizer;
class SpatialEngine;

struct DisplayDecision {
    DisplaySnapshot display;
    LayoutDecision decision;

    friend bool operator==(const DisplayDecision&, const DisplayDecision&) = default;
};

// Two optional frames differ when exactly one is absent, or when their minX,
// minY, width or height differ by 1 point or more; re-centring by a fraction
// of a point is not a move.
bool framesDiffer(const std::optional<Rect>& a, const std::optional<Rect>& b);

// What the workspace loop remembers per display id between passes: the
// placement held, since when it is held, and what the surface window last
// displayed. Owned by the workspace coordinator, main thread only.
class PlacementHistory {
public:
    // Plans and decides every display of `snapshot` whose id is in `targets`,
    // in the snapshot's display order, and records each decision. Never fails.
    std::vector<DisplayDecision> makePlans(const SpatialEngine& engine, const PlacementStabilizer& stabilizer,
                                           const WorkspaceSnapshot& snapshot,
                                           const std::vector<std::string>& targets, PlacementMode mode,
                                           Clock::TimePoint now);

    // Records a decision's placement. A placement that differs from the held
    // one (either absent, another kind or display, or a frame moved by 1
    // point or more) restarts the holding time at `at`, or clears it when
    // absent; the placement then becomes the held one.
    void updatePlacementHistory(const std::optional<SurfacePlacement>& placement,
                                const std::string& displayID, Clock::TimePoint at);

    // Called by the surface window side once it has shown `placement`.
    void setDisplayedPlacement(const std::string& displayID,
                               const std::optional<SurfacePlacement>& placement);
    // When the coordinator stops; the held placements live on.
    void clearDisplayedPlacements() { m_displayedPlacements.clear(); }

    const std::map<std::string, SurfacePlacement>& currentPlacements() const { return m_currentPlacements; }
    const std::map<std::string, Clock::TimePoint>& placementSince() const { return m_placementSince; }
    const std::map<std::string, SurfacePlacement>& displayedPlacements() const {
        return m_displayedPlacements;
    }

private:
    std::map<std::string, SurfacePlacement> m_currentPlacements;
    std::map<std::string, Clock::TimePoint> m_placementSince;
    std::map<std::string, SurfacePlacement> m_displayedPlacements;
};
