/*
 * Checks NotchEditing, whose functions take NotchPreferences or id lists and return new values
 * that the tests compare with the input they passed. merging fits an edited visible order into a
 * stored order that also holds entries not shown. The preference edits cover reordering a tab's
 * members, featuring a member, moving a tab, pinning the displayed order and toggling hidden.
 */
#include "Settings/NotchEditing.h"

#include "ModuleGroupShorthand.h"

#include <gtest/gtest.h>

using IDs = std::vector<std::string>;

TEST(NotchEditingTests, MergingKeepsInvisibleEntriesBehindTheirPredecessor) {
    struct Case {
        IDs visible;
        IDs stored;
        IDs merged;
    };
    // In the first row, x follows a and y follows b wherever they move, giving b, y, a, x. An
    // entry with no predecessor, like the leading x, stays in front, and a new visible id such as
    // c simply takes its place.
    const Case cases[] = {
        {{"b", "a"}, {"a", "x", "b", "y"}, {"b", "y", "a", "x"}},
        {{"b", "a"}, {"x", "a", "b"}, {"x", "b", "a"}},
        {{"b", "a"}, {}, {"b", "a"}},
        {{"c", "a"}, {"a", "x", "y"}, {"c", "a", "x", "y"}},
        {{}, {"x", "y"}, {"x", "y"}},
    };
    for (const auto& [visible, stored, merged] : cases) {
        EXPECT_EQ(NotchEditing::merging(visible, stored), merged);
    }
    // Ids absent from the stored list are appended after it in their given order: a is stored, so
    // b and c follow it.
    EXPECT_EQ(NotchEditing::appendingUnsaved({"b", "c", "a"}, {"a"}), (IDs{"a", "b", "c"}));
}

TEST(NotchEditingTests, ReorderedAndFeaturing) {
    NotchPreferences prefs;
    prefs.tabOrder = {"code"};
    // Only that tab's member order is replaced; the tab order is untouched.
    const auto reordered = NotchEditing::reordered(prefs, "agents", {"b", "a"});
    EXPECT_EQ(reordered.memberOrder.at("agents"), (IDs{"b", "a"}));
    EXPECT_EQ(reordered.tabOrder, prefs.tabOrder);

    prefs.memberOrder["agents"] = {"a", "gone", "b", "c"};
    // The featured member moves to the front of the stored order, which keeps the id that is not
    // present.
    EXPECT_EQ(NotchEditing::featuring(prefs, "c", "agents", {"a", "b", "c"}).memberOrder.at("agents"),
              (IDs{"c", "a", "gone", "b"}));
    // An id that is not among the tab's members leaves the preferences unchanged.
    EXPECT_EQ(NotchEditing::featuring(prefs, "z", "agents", {"a", "b", "c"}), prefs);
}

TEST(NotchEditingTests, MovingTab) {
    NotchPreferences prefs;
    prefs.tabOrder = {"agents", "away", "code"};
    // code is the last visible tab, so moving it one place further changes nothing.
    EXPECT_EQ(NotchEditing::movingTab(prefs, "code", +1, {"agents", "code"}), prefs);
    // code swaps with its visible neighbour agents, and the tab not shown stays behind agents, its
    // predecessor.
    EXPECT_EQ(NotchEditing::movingTab(prefs, "code", -1, {"agents", "code"}).tabOrder,
              (IDs{"code", "agents", "away"}));
    EXPECT_EQ(NotchEditing::movingTab(prefs, "missing", -1, {"agents", "code"}), prefs);
    NotchPreferences three;
    // With no stored order, a swaps with the tab two places away; moving it before the first
    // position leaves the preferences unchanged.
    EXPECT_EQ(NotchEditing::movingTab(three, "a", +2, {"a", "b", "c"}).tabOrder, (IDs{"c", "b", "a"}));
    EXPECT_EQ(NotchEditing::movingTab(three, "a", -1, {"a", "b", "c"}), three);
}

TEST(NotchEditingTests, PinningOrderOnlyCompletes) {
    NotchPreferences prefs;
    prefs.tabOrder = {"code"};
    prefs.memberOrder["agents"] = {"b"};
    const std::vector<NotchEditingTab> displayed{{"agents", agents, {"a", "b"}}, {"code", code, {"gh"}}};
    // Pinning only appends what is missing: agents after the stored code tab, a after the stored
    // b, and a new entry for code.
    const auto pinned = NotchEditing::pinningOrder(prefs, displayed);
    EXPECT_EQ(pinned.tabOrder, (IDs{"code", "agents"}));
    EXPECT_EQ(pinned.memberOrder.at("agents"), (IDs{"b", "a"}));
    EXPECT_EQ(pinned.memberOrder.at("code"), (IDs{"gh"}));

    // Nothing to add writes no entry.
    NotchPreferences complete;
    complete.tabOrder = {"code"};
    complete.memberOrder["code"] = {"gh"};
    EXPECT_EQ(NotchEditing::pinningOrder(complete, {{"code", code, {"gh"}}}), complete);
    // Tabs absent from the displayed list get no member-order entry.
    EXPECT_FALSE(NotchEditing::pinningOrder(complete, {{"code", code, {}}}).memberOrder.contains("agents"));
}

TEST(NotchEditingTests, TogglingHiddenTwiceRestores) {
    NotchPreferences prefs;
    prefs.hiddenInNotch = {"x"};
    // Toggling adds an id that is absent and removes one that is present, so applying it twice
    // restores the original set.
    const auto once = NotchEditing::togglingHidden(prefs, "cpu");
    EXPECT_EQ(once.hiddenInNotch, (std::set<std::string>{"cpu", "x"}));
    EXPECT_EQ(NotchEditing::togglingHidden(once, "cpu"), prefs);
}
