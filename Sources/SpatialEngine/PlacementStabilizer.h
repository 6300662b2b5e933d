#pragma once

#include "KestovarCore/Clock.h"
#include "KestovarCore/LayoutDecision.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/SurfacePlacement.h"
#include "SpatialEngine/SpatialConfiguration.h"
#include "SpatialEngine/SpatialPlan.h"

#include <optional>

// Decides which placement a display's surface takes now, so that the surface
// does not chase every small change of the plan. It keeps no history: the
// caller passes the held placement and the time since which it is held.
class PlacementStabilizer {
public:
    // Only `minimumResidenceDuration` and `hysteresisScoreThreshold` are read.
    explicit PlacementStabilizer(SpatialConfiguration configuration) : m_configuration(configuration) {}

    const SpatialConfiguration& configuration() const { return m_configuration; }

    LayoutDecision decide(const SpatialPlan& plan, PlacementMode mode,
                          const std::optional<SurfacePlacement>& previousPlacement,
                          std::optional<Clock::TimePoint> previousPlacementSince, bool isPointerOverSurface,
                          Clock::TimePoint now) const;

private:
    // The candidate of the previous placement's display and kind nearest to
    // its centre; the first (best-scored) among equally near ones.
    static const PlacementCandidate* closestSafeCandidate(const SurfacePlacement& previous,
                                                          const std::vector<PlacementCandidate>& candidates);

    SpatialConfiguration m_configuration;
};
