#pragma once

#include "ModuleKit/ModuleSnapshot.h"
#include "ModuleKit/ModuleState.h"

#include "KestovarCore/Clock.h"

#include <vector>

// Orders module snapshots for layout. Pure; the bus holds one.
struct SnapshotPrioritizer {
    // The priority clamped into 0…100 plus the state's base, so the state
    // always decides before the priority.
    int score(const ModuleSnapshot& snapshot) const;
    static int stateBase(ModuleState state);
    // Used by the notch arrangement to weigh tabs.
    static int stateWeight(ModuleState state);

    // Drops expired snapshots, then a stable sort by score, newer
    // `generatedAt`, ascending id.
    std::vector<ModuleSnapshot> rank(std::vector<ModuleSnapshot> snapshots, Clock::TimePoint now) const;

    bool operator==(const SnapshotPrioritizer&) const = default;
};
