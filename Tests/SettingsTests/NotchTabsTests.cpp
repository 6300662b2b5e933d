/*
 * Checks NotchTabs, which splits member indices into tabs and a system strip. Members with the
 * same group share a tab, in order of first appearance. Each ungrouped member gets its own tab,
 * and system members go to the strip. When all non-system members share one group, each becomes
 * its own tab. Queries give a tab's leader, signal members and a member's tab position.
 */
#include "Settings/NotchTabs.h"

#include "ModuleGroupShorthand.h"

#include <gtest/gtest.h>

using Tabs = std::vector<std::vector<int>>;

TEST(NotchTabsTests, GroupsShareATabAndSystemMembersFormTheStrip) {
    struct Case {
        std::vector<ModuleGroup> groups;
        Tabs tabs;
        std::vector<int> strip;
    };
    const Case cases[] = {
        {{agents, agents, code, sys}, {{0, 1}, {2}}, {3}},
        {{agents, agents, agents}, {{0}, {1}, {2}}, {}}, // one group is spread out
        {{agents}, {{0}}, {}},
        {{agents, sys}, {{0}}, {1}},
        {{code, agents, none, none}, {{0}, {1}, {2}, {3}}, {}},
        {{none, agents, none, agents}, {{0}, {1, 3}, {2}}, {}},
        {{sys, sys}, {}, {0, 1}},
        {{}, {}, {}},
    };
    for (const auto& [groups, tabs, strip] : cases) {
        // members holds each tab's member indices, and count matches the number of tabs.
        const NotchTabs built(groups);
        EXPECT_EQ(built.members, tabs);
        EXPECT_EQ(built.strip, strip);
        EXPECT_EQ(built.count(), static_cast<int>(tabs.size()));
    }
}

TEST(NotchTabsTests, RestingTabsStandForTheirMembers) {
    const NotchTabs tabs({agents, agents, code, sys});
    // A tab's leader is its first member: tab 1 holds only member 2.
    EXPECT_EQ(tabs.leader(0), 0);
    EXPECT_EQ(tabs.leader(1), 2);
    EXPECT_EQ(tabs.restingSignalMembers(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tabs.restingSignalMembers(2), (std::vector<int>{0, 1, 2}));
    // Zero gives no resting signal members, and so does an empty NotchTabs.
    EXPECT_TRUE(tabs.restingSignalMembers(0).empty());
    EXPECT_EQ(tabs.signalMembers(1, 2), (std::vector<int>{2}));
    EXPECT_EQ(tabs.signalMembers(1, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(NotchTabs(std::vector<ModuleGroup>{}).restingSignalMembers(1).empty());

    const NotchTabs three({agents, code, none});
    EXPECT_EQ(three.restingSignalMembers(2), (std::vector<int>{0, 1}));
}

TEST(NotchTabsTests, PositionOfAMember) {
    const NotchTabs tabs({agents, agents, code, sys});
    // A position is (tab, place within the tab): member 2 is first in tab 1.
    EXPECT_EQ(tabs.position(2), (std::pair{1, 0}));
    EXPECT_EQ(tabs.position(1), (std::pair{0, 1}));
    // Strip members and indices beyond the list have no tab position.
    EXPECT_EQ(tabs.position(3), std::nullopt); // the strip's
    EXPECT_EQ(tabs.position(9), std::nullopt);
}
