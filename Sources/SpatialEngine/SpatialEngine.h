#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/SurfacePlacement.h"
#include "KestovarCore/WorkspaceSnapshot.h"
#include "SpatialEngine/SpatialConfiguration.h"
#include "SpatialEngine/SpatialPlan.h"

#include <optional>
#include <vector>

// The free-space planner: where a surface may stand on one display without
// covering the windows in use. Pure; all geometry in the snapshot's top-left
// space, candidate frames integral.
class SpatialEngine {
public:
    explicit SpatialEngine(SpatialConfiguration configuration) : m_configuration(configuration) {}

    const SpatialConfiguration& configuration() const { return m_configuration; }

    // Plans for `display`, or the snapshot's active display when none is
    // given. `previousPlacement` is the placement currently held there; it
    // earns candidates of its kind a bonus for staying close.
    SpatialPlan makePlan(const WorkspaceSnapshot& snapshot, const std::optional<DisplaySnapshot>& display,
                         PlacementMode mode, const std::optional<SurfacePlacement>& previousPlacement) const;

    // Drops a candidate when one of its kind with a frame less than 1 point
    // off in every measure was kept before it. Frames from disjoint free
    // regions rarely come that close; kept as a guard and public for tests.
    static std::vector<PlacementCandidate> deduplicated(const std::vector<PlacementCandidate>& candidates);

private:
    struct Context;

    std::vector<WindowSnapshot> relevantWindows(const std::vector<WindowSnapshot>& windows,
                                                const Rect& workingArea) const;
    std::vector<PlacementCandidate> makeCandidates(const std::vector<Rect>& freeRegions,
                                                   const Context& context, PlacementMode mode) const;
    std::optional<PlacementCandidate> topIslandCandidate(const std::vector<Rect>& freeRegions,
                                                         const Context& context) const;
    std::vector<PlacementCandidate> chipCandidates(const std::vector<Rect>& freeRegions,
                                                   const Context& context) const;
    PlacementCandidate candidate(SurfaceKind kind, const Rect& rect, const Rect& region,
                                 const Context& context) const;
    SpatialConfiguration m_configuration;
};
