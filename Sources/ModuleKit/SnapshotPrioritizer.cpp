/*
 * Ranks module snapshots by a score in which the state sets a base in thousands and the priority,
 * clamped to 0…100, adds at most 100. `rank` drops snapshots expired at `now` before sorting, and
 * `stateWeight` turns the same bases into 0 through 5.
 */
#include "ModuleKit/SnapshotPrioritizer.h"

#include "ModuleKit/TextOrder.h"

#include <algorithm>

int SnapshotPrioritizer::stateBase(ModuleState state) {
    switch (state) {
    case ModuleState::quiet:
        return 1000;
    case ModuleState::active:
        return 3000;
    case ModuleState::success:
        return 2000;
    case ModuleState::attention:
        return 4000;
    case ModuleState::critical:
        return 5000;
    case ModuleState::unavailable:
        return 0;
    }
    return 0;
}

int SnapshotPrioritizer::stateWeight(ModuleState state) {
    return stateBase(state) / 1000;
}

int SnapshotPrioritizer::score(const ModuleSnapshot& snapshot) const {
    // An attention snapshot with priority 150 scores 100 + 4000 = 4100, still below a critical one
    // with priority -5 at 0 + 5000.
    return std::clamp(snapshot.priority, 0, 100) + stateBase(snapshot.state);
}

std::vector<ModuleSnapshot> SnapshotPrioritizer::rank(std::vector<ModuleSnapshot> snapshots,
                                                      Clock::TimePoint now) const {
    std::erase_if(snapshots, [now](const ModuleSnapshot& snapshot) { return snapshot.isExpired(now); });
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [this](const ModuleSnapshot& a, const ModuleSnapshot& b) {
                         int scoreA = score(a);
                         int scoreB = score(b);
                         if (scoreA != scoreB) {
                             return scoreA > scoreB;
                         }
                         if (a.generatedAt != b.generatedAt) {
                             return a.generatedAt > b.generatedAt;
                         }
                         // Snapshots whose ids also compare equal keep their input order, because
                         // the sort is stable.
                         return TextOrder::less(a.id, b.id);
                     });
    return snapshots;
}
