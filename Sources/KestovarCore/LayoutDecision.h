#pragma once

#include "KestovarCore/LayoutDecisionReason.h"
#include "KestovarCore/SurfacePlacement.h"

#include <optional>

// The outcome of one placement decision for one display.
struct LayoutDecision {
    std::optional<SurfacePlacement> placement; // absent: nothing is shown on that display
    LayoutDecisionReason reason = LayoutDecisionReason::noSafeSpace;
    int candidateCount = 0;
    int freeRegionCount = 0;

    friend bool operator==(const LayoutDecision&, const LayoutDecision&) = default;
};
