#pragma once

#include "ModuleKit/ModuleGroup.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The notch strip's tabs over the arranged members (indices into the arranged
// list): the agents and code groups share one tab each, every ungrouped member
// has its own, and system members form the strip beside the tabs.
struct NotchTabs {
    std::vector<std::vector<int>> members; // one non-empty list per tab, leader first
    std::vector<int> strip;                // system members, in their order

    NotchTabs() = default;
    explicit NotchTabs(const std::vector<ModuleGroup>& groups);

    int count() const { return static_cast<int>(members.size()); }
    // `tab` must be a valid tab index.
    int leader(int tab) const { return members.at(static_cast<std::size_t>(tab)).front(); }
    // One resting tab stands for every member of every tab; otherwise a tab
    // stands for its own members.
    std::vector<int> signalMembers(int restingTab, int restingTabCount) const;
    // The members visible while the strip rests with `restingTabCount` tabs.
    std::vector<int> restingSignalMembers(int restingTabCount) const;
    // (tab, position in the tab) of the member's first occurrence; nothing for
    // members of no tab, such as the strip's.
    std::optional<std::pair<int, int>> position(int member) const;

    friend bool operator==(const NotchTabs&, const NotchTabs&) = default;
};
