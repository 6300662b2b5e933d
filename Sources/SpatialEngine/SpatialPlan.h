#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/Geometry.h"
#include "KestovarCore/SurfacePlacement.h"
#include "KestovarCore/WindowSnapshot.h"

#include <vector>

struct PlacementCandidate {
    SurfacePlacement placement;
    double score = 0; // higher is better

    friend bool operator==(const PlacementCandidate&, const PlacementCandidate&) = default;
};

// The planner's answer for one display.
struct SpatialPlan {
    DisplaySnapshot activeDisplay;
    std::vector<WindowSnapshot> occupiedWindows; // snapshot order, frames as read (not grown)
    std::vector<Rect> freeRegions;               // in the order the subtraction produced them
    std::vector<PlacementCandidate> candidates;  // best score first

    std::vector<SurfacePlacement> candidatePlacements() const;

    friend bool operator==(const SpatialPlan&, const SpatialPlan&) = default;
};
