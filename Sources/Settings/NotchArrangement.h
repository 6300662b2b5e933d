#pragma once

#include "Settings/NotchEditingTab.h"

#include "ModuleKit/ModuleGroup.h"
#include "ModuleKit/ModuleSnapshot.h"
#include "ModuleKit/SnapshotPrioritizer.h"

#include "KestovarCore/NotchPreferences.h"

#include <string>
#include <vector>

// What the notch strip shows and in which order. Members are indices into
// parallel lists of groups, ids and weights (higher weight: more urgent).
namespace NotchArrangement {

// The member's own id for an ungrouped member, else the group's raw text.
std::string tabKey(ModuleGroup group, const std::string& id);

// The members to show, in display order: hidden members and (unless the strip
// shows) system members dropped; tabs in the stored tab order, then by first
// appearance; members in the stored member order, then by appearance, and by
// weight with smart ordering (stable). System members keep their own slots.
// The three lists must have equal length.
std::vector<int> arrange(const std::vector<ModuleGroup>& groups, const std::vector<std::string>& ids,
                         const std::vector<int>& weights, const NotchPreferences& preferences);

// `arrange` over snapshots weighed by their state; their numeric priority plays no part.
std::vector<ModuleSnapshot> arrange(const std::vector<ModuleSnapshot>& snapshots,
                                    const NotchPreferences& preferences,
                                    const SnapshotPrioritizer& prioritizer);

// The tabs with all their members, hidden ones included, in the stored order;
// system members are left out. With `hiddenLast` each tab's hidden members
// follow its shown ones.
std::vector<NotchEditingTab> editingTabs(const std::vector<ModuleGroup>& groups,
                                         const std::vector<std::string>& ids,
                                         const NotchPreferences& preferences, bool hiddenLast);

// Indices into `ids`: those named in `arrival` by their first position there
// (stable), then the others in their given order.
std::vector<int> arrivalOrder(const std::vector<std::string>& ids, const std::vector<std::string>& arrival);

} // namespace NotchArrangement
