/*
 * Copies each candidate's placement into a new vector, in the same order as `candidates`.
 */
#include "SpatialEngine/SpatialPlan.h"

std::vector<SurfacePlacement> SpatialPlan::candidatePlacements() const {
    std::vector<SurfacePlacement> placements;
    placements.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        placements.push_back(candidate.placement);
    }
    return placements;
}
