/*
 * Orders modules for the notch. `arrange` drops hidden modules and buckets the other non-system
 * ones into tabs keyed by `tabKey`. It orders the tabs by the stored tab order and then by first
 * appearance, and orders each tab's members with `orderedMembers`. It then writes the members back
 * into the non-system slots, while system modules keep their positions. The snapshot overload
 * supplies ids, groups and prioritizer weights; `editingTabs` runs `arrange` with nothing hidden
 * and equal weights; `arrivalOrder` sorts indices by first arrival.
 */
#include "Settings/NotchArrangement.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>

namespace NotchArrangement {

namespace {

std::size_t index(int member) {
    return static_cast<std::size_t>(member);
}

// Stored member order first, then the bucket's own order; then by weight
// with smart ordering, keeping that order among equal weights.
std::vector<int> orderedMembers(const std::vector<int>& bucket, const std::vector<std::string>& ids,
                                const std::vector<int>& weights, const std::vector<std::string>& stored,
                                bool smartOrdering) {
    std::vector<int> ordered;
    // `taken` places each bucket member at most once, so a duplicated stored id matches a further
    // member with that id or nothing; a stored id matching no member is skipped.
    std::vector<bool> taken(bucket.size(), false);
    for (const auto& id : stored) {
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            if (!taken[i] && ids[index(bucket[i])] == id) {
                taken[i] = true;
                ordered.push_back(bucket[i]);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < bucket.size(); ++i) {
        if (!taken[i]) {
            ordered.push_back(bucket[i]);
        }
    }
    if (smartOrdering) {
        // Descending weight; the stable sort keeps the stored order among equal weights.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](int a, int b) { return weights[index(a)] > weights[index(b)]; });
    }
    return ordered;
}

} // namespace

std::string tabKey(ModuleGroup group, const std::string& id) {
    // An ungrouped module is a tab of its own, keyed by its id; grouped modules share their
    // group's raw value.
    return group == ModuleGroup::none ? id : std::string(rawValue(group));
}

std::vector<int> arrange(const std::vector<ModuleGroup>& groups, const std::vector<std::string>& ids,
                         const std::vector<int>& weights, const NotchPreferences& preferences) {
    std::vector<int> visible;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A module is hidden when its id is listed, or when it is a system module while the system
        // strip is off.
        const bool hidden = preferences.hiddenInNotch.contains(ids[i]) ||
                            (groups[i] == ModuleGroup::system && !preferences.showsSystemStrip);
        if (!hidden) {
            visible.push_back(static_cast<int>(i));
        }
    }

    // The map only finds buckets; tab order comes from `appearance`, since the map would sort the
    // keys alphabetically.
    std::map<std::string, std::vector<int>> buckets;
    std::vector<std::string> appearance;
    for (const int member : visible) {
        // System members get no bucket; they keep their own slot in the result.
        if (groups[index(member)] == ModuleGroup::system) {
            continue;
        }
        const std::string key = tabKey(groups[index(member)], ids[index(member)]);
        auto [bucket, created] = buckets.try_emplace(key);
        if (created) {
            appearance.push_back(key);
        }
        bucket->second.push_back(member);
    }

    std::vector<std::string> tabs;
    for (const auto& key : preferences.tabOrder) {
        // Stored keys without a visible bucket, and repeated keys, are ignored.
        if (buckets.contains(key) && std::find(tabs.begin(), tabs.end(), key) == tabs.end()) {
            tabs.push_back(key);
        }
    }
    for (const auto& key : appearance) {
        if (std::find(tabs.begin(), tabs.end(), key) == tabs.end()) {
            tabs.push_back(key);
        }
    }

    std::vector<int> concatenated;
    for (const auto& key : tabs) {
        const auto stored = preferences.memberOrder.find(key);
        const auto ordered = orderedMembers(
            buckets[key], ids, weights,
            stored == preferences.memberOrder.end() ? std::vector<std::string>{} : stored->second,
            preferences.smartOrdering);
        concatenated.insert(concatenated.end(), ordered.begin(), ordered.end());
    }

    std::vector<int> result;
    result.reserve(visible.size());
    std::size_t next = 0;
    for (const int member : visible) {
        // Example: visible [A system, B in g1, C ungrouped, D in g1] gives tabs g1 then C,
        // concatenated [B, D, C], and a result of [A, B, D, C]. `next` stays in range because both
        // lists count the same non-system members.
        result.push_back(groups[index(member)] == ModuleGroup::system ? member : concatenated[next++]);
    }
    return result;
}

std::vector<ModuleSnapshot> arrange(const std::vector<ModuleSnapshot>& snapshots,
                                    const NotchPreferences& preferences,
                                    const SnapshotPrioritizer& prioritizer) {
    std::vector<ModuleGroup> groups;
    std::vector<std::string> ids;
    std::vector<int> weights;
    for (const auto& snapshot : snapshots) {
        groups.push_back(snapshot.group);
        ids.push_back(snapshot.id);
        weights.push_back(prioritizer.stateWeight(snapshot.state));
    }
    std::vector<ModuleSnapshot> arranged;
    for (const int member : arrange(groups, ids, weights, preferences)) {
        // The indices from `arrange` refer to `snapshots`, since the three vectors are built in
        // its order.
        arranged.push_back(snapshots[index(member)]);
    }
    return arranged;
}

std::vector<NotchEditingTab> editingTabs(const std::vector<ModuleGroup>& groups,
                                         const std::vector<std::string>& ids,
                                         const NotchPreferences& preferences, bool hiddenLast) {
    std::vector<ModuleGroup> keptGroups;
    std::vector<std::string> keptIDs;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // System modules are removed first, so later indices refer to `keptIDs`.
        if (groups[i] != ModuleGroup::system) {
            keptGroups.push_back(groups[i]);
            keptIDs.push_back(ids[i]);
        }
    }
    NotchPreferences everyMember = preferences;
    // Clearing the hidden set lists hidden modules too; equal weights leave the stable sort with
    // nothing to reorder.
    everyMember.hiddenInNotch.clear();
    const std::vector<int> equalWeights(keptGroups.size(), 0);

    std::vector<NotchEditingTab> tabs;
    for (const int member : arrange(keptGroups, keptIDs, equalWeights, everyMember)) {
        const auto& id = keptIDs[index(member)];
        const auto group = keptGroups[index(member)];
        const std::string key = tabKey(group, id);
        // `arrange` emits each tab's members together, so merging neighbours with the same key
        // gives one entry per tab.
        if (!tabs.empty() && tabs.back().key == key) {
            tabs.back().ids.push_back(id);
        } else {
            tabs.push_back({key, group, {id}});
        }
    }
    if (hiddenLast) {
        for (auto& tab : tabs) {
            // Hidden ids move to the end of their tab, keeping their relative order on both sides.
            std::stable_partition(tab.ids.begin(), tab.ids.end(), [&](const std::string& id) {
                return !preferences.hiddenInNotch.contains(id);
            });
        }
    }
    return tabs;
}

std::vector<int> arrivalOrder(const std::vector<std::string>& ids, const std::vector<std::string>& arrival) {
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < arrival.size(); ++i) {
        // `try_emplace` keeps the first position of an id that arrives more than once.
        positions.try_emplace(arrival[i], i);
    }
    std::vector<int> known;
    std::vector<int> unknown;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        (positions.contains(ids[i]) ? known : unknown).push_back(static_cast<int>(i));
    }
    std::stable_sort(known.begin(), known.end(),
                     [&](int a, int b) { return positions.at(ids[index(a)]) < positions.at(ids[index(b)]); });
    known.insert(known.end(), unknown.begin(), unknown.end());
    return known;
}

} // namespace NotchArrangement
