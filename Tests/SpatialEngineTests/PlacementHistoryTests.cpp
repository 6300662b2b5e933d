/*
 * Tests framesDiffer's whole-point tolerance and PlacementHistory. PlacementHistory stores each
 * display's current placement and the time it started, restarting that time only on a real move.
 * `makePlans` runs the engine and stabilizer for the targeted displays of a two-display workspace
 * and records the results. A displayed placement under the pointer holds against the plan, and
 * hidden mode clears a display's history.
 */
#include "SpatialEngine/PlacementHistory.h"

#include "SpatialEngine/PlacementStabilizer.h"
#include "SpatialEngine/SpatialEngine.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reason = LayoutDecisionReason;

// Missing against missing is equal and missing against present differs; shifts under one point in
// any field are equal, and exactly one point in x, y, width or height differs.
TEST(FramesDifferTests, OnePointInAnyMeasureIsAMove) {
    const Rect base{100, 100, 220, 360};
    struct Case {
        std::optional<Rect> a;
        std::optional<Rect> b;
        bool differ;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {base, std::nullopt, true},
        {std::nullopt, base, true},
        {base, base, false},
        {base, Rect{100.99, 100.5, 220.99, 359.01}, false},
        {base, base.offsetBy(1, 0), true},
        {base, base.offsetBy(0, -1), true},
        {base, Rect{100, 100, 221, 360}, true},
        {base, Rect{100, 100, 220, 359}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(framesDiffer(c.a, c.b), c.differ);
    }
}

namespace {

// A fixed time point so every test uses the same clock values.
const Clock::TimePoint kStart{std::chrono::hours(1000)};

SurfacePlacement rail(Rect frame, SurfaceKind kind = SurfaceKind::rightRail, std::string display = "A") {
    return {std::move(display), kind, frame, 1, true};
}

} // namespace

// A half-point move keeps the start time but stores the new frame. A 2-point move, a change of
// kind, or a change of display each restart it. Passing nullopt removes the display from both
// maps.
TEST(PlacementHistoryTests, HoldingTimeRestartsOnlyOnRealMoves) {
    PlacementHistory history;
    history.updatePlacementHistory(rail({768, 220, 220, 360}), "A", kStart);
    EXPECT_EQ(history.placementSince().at("A"), kStart);

    // Re-centred by half a point: still the same place, but the new frame is stored.
    history.updatePlacementHistory(rail({768, 220.5, 220, 360}), "A", kStart + 1s);
    EXPECT_EQ(history.placementSince().at("A"), kStart);
    EXPECT_EQ(history.currentPlacements().at("A").frame, Rect(768, 220.5, 220, 360));

    history.updatePlacementHistory(rail({768, 222, 220, 360}), "A", kStart + 2s);
    EXPECT_EQ(history.placementSince().at("A"), kStart + 2s);

    history.updatePlacementHistory(rail({768, 222, 220, 360}, SurfaceKind::leftRail), "A", kStart + 3s);
    EXPECT_EQ(history.placementSince().at("A"), kStart + 3s);

    history.updatePlacementHistory(rail({768, 222, 220, 360}, SurfaceKind::leftRail, "B"), "A", kStart + 4s);
    EXPECT_EQ(history.placementSince().at("A"), kStart + 4s);

    history.updatePlacementHistory(std::nullopt, "A", kStart + 5s);
    EXPECT_TRUE(history.currentPlacements().empty());
    EXPECT_TRUE(history.placementSince().empty());
}

namespace {

// Two 1000×800 displays side by side, A at the origin and B to its right; the history is shared
// across passes within a test.
class MakePlansTests : public ::testing::Test {
protected:
    DisplaySnapshot a = makeDisplay("A", {0, 0, 1000, 800}, {0, 0, 1000, 800});
    DisplaySnapshot b = makeDisplay("B", {1000, 0, 1000, 800}, {1000, 0, 1000, 800});
    WorkspaceSnapshot snapshot = makeWorkspace({a, b});
    SpatialEngine engine{standardConfiguration()};
    PlacementStabilizer stabilizer{standardConfiguration()};
    PlacementHistory history;

    std::vector<DisplayDecision> pass(Clock::TimePoint now, std::vector<std::string> targets = {"A"},
                                      PlacementMode mode = PlacementMode::automatic) {
        return history.makePlans(engine, stabilizer, snapshot, targets, mode, now);
    }
};

} // namespace

// Decisions follow the snapshot's display order, not the target order, and the unknown ID yields
// no decision.
TEST_F(MakePlansTests, TargetsAreDecidedInSnapshotOrder) {
    const auto decisions = pass(kStart, {"B", "missing", "A"});
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[0].display, a);
    EXPECT_EQ(decisions[1].display, b);
    EXPECT_EQ(decisions[1].decision.placement->displayID, "B");
    EXPECT_EQ(decisions[1].decision.reason, Reason::initialPlacement);
    EXPECT_EQ(history.currentPlacements().size(), 2u);
    EXPECT_TRUE(pass(kStart, {}).empty());
}

// A second pass 400 ms later keeps the same placement, and its start time stays at the first pass.
TEST_F(MakePlansTests, RepeatedPassesKeepThePlacementAndItsHoldingTime) {
    const auto first = pass(kStart);
    EXPECT_EQ(first[0].decision.reason, Reason::initialPlacement);
    const auto second = pass(kStart + 400ms);
    EXPECT_EQ(second[0].decision.reason, Reason::keptByHysteresis);
    EXPECT_EQ(second[0].decision.placement, first[0].decision.placement);
    EXPECT_EQ(history.placementSince().at("A"), kStart);
}

// The new window covers the rail, but the cursor is on the displayed frame, so the placement is
// held.
TEST_F(MakePlansTests, PointerOverTheDisplayedSurfaceHoldsItAgainstThePlan) {
    const auto first = pass(kStart);
    const SurfacePlacement held = *first[0].decision.placement; // the right rail
    history.setDisplayedPlacement("A", held);
    snapshot.windows.push_back(makeWindow({700, 0, 300, 800})); // the right rail's room is gone
    snapshot.cursorLocation = held.frame.center();
    EXPECT_EQ(pass(kStart + 10s)[0].decision.reason, Reason::keptWhilePointerOver);

    // Inside the held frame but nothing displayed: no hold.
    history.clearDisplayedPlacements();
    // Without a displayed placement the rail is unsafe; the decision moves it and the start time
    // restarts at this pass.
    const auto moved = pass(kStart + 11s);
    EXPECT_EQ(moved[0].decision.reason, Reason::currentPlacementUnsafe);
    EXPECT_EQ(history.placementSince().at("A"), kStart + 11s);
}

// Only A is targeted in hidden mode, so only A's entries are removed, while B's placement from the
// first pass stays.
TEST_F(MakePlansTests, HiddenClearsTheHistoryOfThatDisplay) {
    pass(kStart, {"A", "B"});
    const auto hidden = pass(kStart + 1s, {"A"}, PlacementMode::hidden);
    EXPECT_EQ(hidden[0].decision.placement, std::nullopt);
    EXPECT_EQ(history.currentPlacements().count("A"), 0u);
    EXPECT_EQ(history.placementSince().count("A"), 0u);
    EXPECT_EQ(history.currentPlacements().count("B"), 1u);
}
