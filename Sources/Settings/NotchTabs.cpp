/*
 * Sorts the arranged members into the strip and the tabs in one pass. System members go to the
 * strip, each ungrouped member opens its own tab, and the agents and code groups each open one
 * shared tab at their first member, so tab order follows first appearance. The query methods then
 * read these lists.
 */
#include "Settings/NotchTabs.h"

NotchTabs::NotchTabs(const std::vector<ModuleGroup>& groups) {
    std::optional<std::size_t> agentsTab;
    std::optional<std::size_t> codeTab;
    std::vector<int> grouped; // members outside the strip, in order
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int member = static_cast<int>(i);
        switch (groups[i]) {
        case ModuleGroup::system:
            strip.push_back(member);
            // Skips the push below, so system members never count toward `grouped`.
            continue;
        case ModuleGroup::none:
            members.push_back({member});
            break;
        case ModuleGroup::agents:
        case ModuleGroup::code: {
            auto& tab = groups[i] == ModuleGroup::agents ? agentsTab : codeTab;
            if (!tab) {
                tab = members.size();
                members.emplace_back();
            }
            members[*tab].push_back(member);
            break;
        }
        }
        grouped.push_back(member);
    }
    // A single group is spread over separate tabs.
    if (members.size() == 1 && grouped.size() >= 2) {
        members.clear();
        for (const int member : grouped) {
            members.push_back({member});
        }
    }
}

std::vector<int> NotchTabs::signalMembers(int restingTab, int restingTabCount) const {
    if (restingTabCount == 1) {
        std::vector<int> all;
        for (const auto& tab : members) {
            all.insert(all.end(), tab.begin(), tab.end());
        }
        return all;
    }
    // `at` throws for a tab index outside the tabs.
    return members.at(static_cast<std::size_t>(restingTab));
}

std::vector<int> NotchTabs::restingSignalMembers(int restingTabCount) const {
    std::vector<int> visible;
    // A count of zero or less yields nothing. A count of one yields every member once, through the
    // all-members case.
    for (int tab = 0; tab < restingTabCount; ++tab) {
        const auto tabMembers = signalMembers(tab, restingTabCount);
        visible.insert(visible.end(), tabMembers.begin(), tabMembers.end());
    }
    return visible;
}

std::optional<std::pair<int, int>> NotchTabs::position(int member) const {
    for (std::size_t tab = 0; tab < members.size(); ++tab) {
        for (std::size_t index = 0; index < members[tab].size(); ++index) {
            if (members[tab][index] == member) {
                return std::pair{static_cast<int>(tab), static_cast<int>(index)};
            }
        }
    }
    return std::nullopt;
}
