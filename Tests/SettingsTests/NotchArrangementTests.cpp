/*
 * Checks NotchArrangement, which turns member groups, ids, weights and NotchPreferences into a
 * display order of input indices. Grouped members share a tab keyed by the group name, and an
 * ungrouped member's tab is keyed by its own id. Tabs follow the stored tab order, then first
 * appearance. Members follow the stored member order, then, with smart ordering on, a stable sort
 * by weight, heaviest first. Hidden members drop out. System members keep their input positions,
 * or drop out when the strip is off. The snapshot overload derives weights from module state, and
 * editingTabs and arrivalOrder build lists for the editing view.
 */
#include "Settings/NotchArrangement.h"

#include "ModuleGroupShorthand.h"

#include <gtest/gtest.h>

using Indices = std::vector<int>;
using IDs = std::vector<std::string>;

namespace {

// Starts from default preferences and applies the optional edit, so each case states only what it
// changes.
NotchPreferences preferences(std::function<void(NotchPreferences&)> edit = {}) {
    NotchPreferences result;
    if (edit) {
        edit(result);
    }
    return result;
}

// Empty weights become 1 for every member, which gives smart ordering nothing to sort, so the
// stored or natural order shows.
Indices arrange(const std::vector<ModuleGroup>& groups, const IDs& ids, const NotchPreferences& prefs,
                Indices weights = {}) {
    if (weights.empty()) {
        weights.assign(groups.size(), 1);
    }
    return NotchArrangement::arrange(groups, ids, weights, prefs);
}

} // namespace

TEST(NotchArrangementTests, TabKeys) {
    EXPECT_EQ(NotchArrangement::tabKey(agents, "claude"), "agents");
    EXPECT_EQ(NotchArrangement::tabKey(code, "github"), "code");
    EXPECT_EQ(NotchArrangement::tabKey(sys, "cpu"), "system");
    EXPECT_EQ(NotchArrangement::tabKey(none, "ports"), "ports");
}

TEST(NotchArrangementTests, ArrangementTable) {
    struct Case {
        const char* name;
        std::vector<ModuleGroup> groups;
        IDs ids;
        NotchPreferences prefs;
        Indices weights;
        Indices expected;
    };
    // With weights {1, 5, 3}, smart ordering puts b, c, a first to last, giving {1, 2, 0}. In the
    // system case, cpu and mem stay in slots 0 and 3 while code moves ahead of agents in slots 1
    // and 2, giving {0, 2, 1, 3}. Duplicate ids both stay, in input order.
    const Case cases[] = {
        {"defaults", {agents, agents, code, sys}, {"a", "b", "c", "cpu"}, preferences(), {}, {0, 1, 2, 3}},
        {"no system strip",
         {agents, agents, code, sys},
         {"a", "b", "c", "cpu"},
         preferences([](auto& p) { p.showsSystemStrip = false; }),
         {},
         {0, 1, 2}},
        {"stored tab order",
         {agents, code},
         {"a", "c"},
         preferences([](auto& p) { p.tabOrder = {"code"}; }),
         {},
         {1, 0}},
        {"tab named twice",
         {agents, code},
         {"a", "c"},
         preferences([](auto& p) {
             // "gone" names no present tab and the second "code" repeats, so both are skipped,
             // leaving code then agents.
             p.tabOrder = {"code", "gone", "code"};
         }),
         {},
         {1, 0}},
        {"stored member order",
         {agents, agents, agents},
         {"a", "b", "c"},
         preferences([](auto& p) {
             // Listed members come first in the listed order, c then a; the unlisted b follows,
             // giving {2, 0, 1}.
             p.memberOrder["agents"] = {"c", "a"};
         }),
         {},
         {2, 0, 1}},
        {"smart ordering by weight",
         {agents, agents, agents},
         {"a", "b", "c"},
         preferences(),
         {1, 5, 3},
         {1, 2, 0}},
        {"smart ordering off keeps the stored order",
         {agents, agents, agents},
         {"a", "b", "c"},
         preferences([](auto& p) {
             // With smart ordering off the weights are ignored: stored b first, then a and c in
             // input order.
             p.smartOrdering = false;
             p.memberOrder["agents"] = {"b"};
         }),
         {1, 5, 3},
         {1, 0, 2}},
        {"weight ties keep the stored order",
         {agents, agents, agents},
         {"a", "b", "c"},
         preferences([](auto& p) {
             // Weights a 2, b 1, c 2: c and a tie and keep their stored order, and the lighter b
             // comes last.
             p.memberOrder["agents"] = {"c", "a"};
         }),
         {2, 1, 2},
         {2, 0, 1}},
        {"hidden member",
         {agents, agents, agents},
         {"a", "b", "c"},
         preferences([](auto& p) {
             // Hiding beats the stored order: c is dropped although it is listed first.
             p.hiddenInNotch = {"c"};
             p.memberOrder["agents"] = {"c", "a"};
         }),
         {},
         {0, 1}},
        {"system members keep their slots",
         {sys, agents, code, sys},
         {"cpu", "a", "c", "mem"},
         preferences([](auto& p) { p.tabOrder = {"code"}; }),
         {},
         {0, 2, 1, 3}},
        {"ungrouped members are tabs of their own",
         {none, agents, none},
         {"ports", "a", "vitals"},
         preferences([](auto& p) {
             // ports and vitals are tabs keyed by their own ids, so vitals leads, then agents,
             // then the unlisted ports, giving {2, 1, 0}.
             p.tabOrder = {"vitals", "agents"};
         }),
         {},
         {2, 1, 0}},
        {"duplicate ids in the member order",
         {agents, agents},
         {"a", "a"},
         preferences([](auto& p) { p.memberOrder["agents"] = {"a"}; }),
         {1, 1},
         {0, 1}},
        {"empty", {}, {}, preferences(), {}, {}},
    };
    // Streaming the case name into the failure message identifies the failing row.
    for (const auto& c : cases) {
        EXPECT_EQ(arrange(c.groups, c.ids, c.prefs, c.weights), c.expected) << c.name;
    }
}

// Weights come from state: critical before attention before quiet. The quiet snapshot's priority
// of 100 does not lift it, and the system cpu keeps slot 2 among the agents.
TEST(NotchArrangementTests, SnapshotsAreWeighedByStateNotPriority) {
    auto snapshot = [](std::string id, ModuleGroup group, ModuleState state, int priority) {
        ModuleSnapshot s;
        s.id = std::move(id);
        s.group = group;
        s.state = state;
        s.priority = priority;
        return s;
    };
    const std::vector<ModuleSnapshot> snapshots{
        snapshot("quiet", agents, ModuleState::quiet, 100),
        snapshot("critical", agents, ModuleState::critical, 0),
        snapshot("cpu", sys, ModuleState::critical, 100),
        snapshot("attention", agents, ModuleState::attention, 50),
    };
    const auto arranged = NotchArrangement::arrange(snapshots, NotchPreferences{}, SnapshotPrioritizer{});
    IDs ids;
    for (const auto& s : arranged) {
        ids.push_back(s.id);
    }
    EXPECT_EQ(ids, (IDs{"critical", "attention", "cpu", "quiet"}));
}

// editingTabs leaves out system members and keeps hidden ones. With the last argument true, hidden
// members go after the visible ones; with false they keep their arranged place.
TEST(NotchArrangementTests, EditingTabsIncludeHiddenMembers) {
    using Tabs = std::vector<NotchEditingTab>;
    const std::vector<ModuleGroup> groups{agents, sys, agents};
    const IDs ids{"u", "cpu", "v"};
    EXPECT_EQ(NotchArrangement::editingTabs(groups, ids, preferences(), false),
              (Tabs{{"agents", agents, {"u", "v"}}}));
    EXPECT_EQ(NotchArrangement::editingTabs(groups, ids,
                                            preferences([](auto& p) { p.hiddenInNotch = {"v"}; }), true),
              (Tabs{{"agents", agents, {"u", "v"}}}));
    // u is hidden and the last argument is true, so u moves behind v.
    EXPECT_EQ(NotchArrangement::editingTabs(groups, ids,
                                            preferences([](auto& p) { p.hiddenInNotch = {"u"}; }), true),
              (Tabs{{"agents", agents, {"v", "u"}}}));
    EXPECT_EQ(NotchArrangement::editingTabs(groups, ids,
                                            preferences([](auto& p) { p.hiddenInNotch = {"u"}; }), false),
              (Tabs{{"agents", agents, {"u", "v"}}}));

    // Stored orders hold; smart ordering cannot reorder (equal weights).
    const auto ordered = NotchArrangement::editingTabs({code, agents, none, agents},
                                                       {"gh", "a", "ports", "b"}, preferences([](auto& p) {
                                                           // The ungrouped ports tab, keyed by its id, leads,
                                                           // then code, then the unlisted agents tab.
                                                           p.tabOrder = {"ports", "code"};
                                                           // b is stored first and a follows unlisted; equal
                                                           // weights leave that order unchanged.
                                                           p.memberOrder["agents"] = {"b"};
                                                       }),
                                                       false);
    EXPECT_EQ(ordered,
              (Tabs{{"ports", none, {"ports"}}, {"code", code, {"gh"}}, {"agents", agents, {"b", "a"}}}));
}

// Ids named in the stored list come first in stored order. Each stored entry claims the first
// unclaimed index with that id, stored ids not present are skipped, and the rest follow in input
// order.
TEST(NotchArrangementTests, ArrivalOrder) {
    EXPECT_EQ(NotchArrangement::arrivalOrder({"a", "b", "c"}, {"c", "x", "a"}), (Indices{2, 0, 1}));
    EXPECT_EQ(NotchArrangement::arrivalOrder({"a", "b", "c"}, {}), (Indices{0, 1, 2}));
    // Stored a claims index 1, b claims 0, and the second a finds no unclaimed a left; the
    // leftover b at 2 follows.
    EXPECT_EQ(NotchArrangement::arrivalOrder({"b", "a", "b"}, {"a", "b", "a"}), (Indices{1, 0, 2}));
    EXPECT_EQ(NotchArrangement::arrivalOrder({}, {"a"}), Indices{});
}
