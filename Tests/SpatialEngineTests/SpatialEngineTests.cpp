/*
 * Exercises SpatialEngine::makePlan on a 1000 × 800 display, sometimes beside a second one. It
 * checks the free regions left after windows are cut out, the kinds, frames, scores and confidence
 * of candidates for each placement mode, the fallback when there is no room, and the bonuses for
 * nearness to the active window and for staying near a previous placement. The fixture keeps the
 * display and the snapshot as separate members, so a test that changes the display rebuilds the
 * snapshot from it. A final test checks deduplicated on its own.
 */
#include "SpatialEngine/SpatialEngine.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A 1000 × 800 display whose working area is (12, 12, 976, 776).
class SpatialEngineTests : public ::testing::Test {
protected:
    DisplaySnapshot display = makeDisplay("A", {0, 0, 1000, 800}, {0, 0, 1000, 800});
    WorkspaceSnapshot snapshot = makeWorkspace({display});
    SpatialEngine engine{standardConfiguration()};

    // Window ids count up from 1 in the order the windows are added.
    void addWindow(Rect frame) { snapshot.windows.push_back(makeWindow(frame, snapshot.windows.size() + 1)); }

    SpatialPlan plan(PlacementMode mode = PlacementMode::automatic,
                     std::optional<SurfacePlacement> previous = std::nullopt) const {
        // No display is passed, and in these tests the plan then lands on display A, the
        // snapshot's active display.
        return engine.makePlan(snapshot, std::nullopt, mode, previous);
    }

    static std::vector<SurfaceKind> kinds(const SpatialPlan& plan) {
        std::vector<SurfaceKind> result;
        for (const auto& c : plan.candidates) {
            result.push_back(c.placement.kind);
        }
        return result;
    }
    static std::vector<double> scores(const SpatialPlan& plan) {
        std::vector<double> result;
        for (const auto& c : plan.candidates) {
            result.push_back(c.score);
        }
        return result;
    }
};

} // namespace

TEST_F(SpatialEngineTests, FreeDisplayYieldsFourKindsBestFirst) {
    const auto result = plan();
    EXPECT_EQ(result.freeRegions, std::vector<Rect>{Rect(12, 12, 976, 776)});
    EXPECT_EQ(kinds(result), (std::vector{SurfaceKind::rightRail, SurfaceKind::leftRail,
                                          SurfaceKind::topIsland, SurfaceKind::floatingChip}));
    EXPECT_EQ(scores(result), (std::vector<double>{125, 120, 98, 72}));
    // Frames worked out: right rail x 988 − 220 = 768 and y 12 + (776 − 360) / 2 = 220; island x
    // 12 + (976 − 340) / 2 = 330; chip in the top-right corner at 988 − 280 = 708.
    EXPECT_EQ(
        result.candidatePlacements(),
        (std::vector<SurfacePlacement>{{"A", SurfaceKind::rightRail, {768, 220, 220, 360}, 1, true},
                                       {"A", SurfaceKind::leftRail, {12, 220, 220, 360}, 1, true},
                                       {"A", SurfaceKind::topIsland, {330, 12, 340, 76}, 1, true},
                                       {"A", SurfaceKind::floatingChip, {708, 12, 280, 280}, 1, true}}));
}

TEST_F(SpatialEngineTests, ModesPlanOnlyTheirKinds) {
    struct Case {
        PlacementMode mode;
        std::vector<SurfaceKind> kinds;
    };
    const Case cases[] = {
        {PlacementMode::leftRail, {SurfaceKind::leftRail}},
        {PlacementMode::rightRail, {SurfaceKind::rightRail}},
        {PlacementMode::topIsland, {SurfaceKind::topIsland}},
        {PlacementMode::floatingChip, {SurfaceKind::floatingChip}},
        {PlacementMode::hidden, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kinds(plan(c.mode)), c.kinds) << rawValue(c.mode);
    }
}

TEST_F(SpatialEngineTests, FramesAreIntegralWhileScoresUseTheExactRectangle) {
    display.visibleFrame = {0, 25.5, 1000, 700}; // working area (12, 37.5, 976, 676)
    snapshot = makeWorkspace({display});
    const auto result = plan(PlacementMode::rightRail);
    ASSERT_EQ(result.candidates.size(), 1u);
    // Rail (768, 195.5, 220, 360): floor of the top edge, ceil of the bottom one.
    EXPECT_EQ(result.candidates[0].placement.frame, Rect(768, 195, 220, 361));
    // Centred on the exact rail, the previous frame earns the whole staying bonus.
    const SurfacePlacement previous{"A", SurfaceKind::rightRail, {768, 195.5, 220, 360}, 1, true};
    // Getting the full 12 shows the bonus is measured from the unrounded rail, not from the (768,
    // 195, 220, 361) frame.
    EXPECT_DOUBLE_EQ(plan(PlacementMode::rightRail, previous).candidates[0].score, 125 + 12);
}

TEST_F(SpatialEngineTests, IrrelevantWindowsAreNotCutOut) {
    WindowSnapshot transparent = makeWindow({100, 100, 400, 400});
    transparent.alpha = 0.05;
    WindowSnapshot floating = makeWindow({100, 100, 400, 400});
    floating.layer = 3;
    WindowSnapshot hidden = makeWindow({100, 100, 400, 400});
    hidden.isOnScreen = false;
    WindowSnapshot elsewhere = makeWindow({1200, 100, 400, 400});
    WindowSnapshot touching = makeWindow({988, 100, 400, 400}); // shares only the working area's right edge
    snapshot.windows = {transparent, floating, hidden, elsewhere, touching};
    const auto result = plan();
    // The windows with alpha 0.05, layer 3, off screen, fully outside or only touching the edge
    // are all left out, so the working area stays one region; alpha 0.06 below is enough to count.
    EXPECT_TRUE(result.occupiedWindows.empty());
    EXPECT_EQ(result.freeRegions.size(), 1u);

    WindowSnapshot faint = makeWindow({100, 100, 400, 400});
    faint.alpha = 0.06;
    snapshot.windows.push_back(faint);
    EXPECT_EQ(plan().occupiedWindows, std::vector<WindowSnapshot>{faint});
}

TEST_F(SpatialEngineTests, GrownWindowsAreCutAndSliversDropped) {
    // Grown by 8 the window starts 0.6 right of the working area's left edge.
    addWindow({20.6, -100, 200, 1000});
    const auto result = plan();
    ASSERT_EQ(result.occupiedWindows.size(), 1u);
    EXPECT_EQ(result.occupiedWindows[0].frame, Rect(20.6, -100, 200, 1000)); // as read, not grown
    ASSERT_EQ(result.freeRegions.size(), 1u);
    // The free region starts at the grown right edge, 20.6 + 200 + 8 = 228.6, and the 0.6 strip to
    // its left is gone.
    EXPECT_NEAR(result.freeRegions[0].minX(), 228.6, 1e-9);
    EXPECT_EQ(result.freeRegions[0].maxX(), 988);
}

TEST_F(SpatialEngineTests, EqualScoresKeepProductionOrder) {
    // A full-height window in the middle leaves two equal columns, 380 wide.
    addWindow({400, -100, 200, 1000});
    const auto result = plan();
    // Grown by 8, the window spans 392 to 608, leaving 12 to 392 and 608 to 988.
    EXPECT_EQ(result.freeRegions, (std::vector<Rect>{{12, 12, 380, 776}, {608, 12, 380, 776}}));
    // No island: the middle of the top edge is taken.
    EXPECT_EQ(kinds(result), (std::vector{SurfaceKind::rightRail, SurfaceKind::leftRail,
                                          SurfaceKind::floatingChip, SurfaceKind::floatingChip}));
    EXPECT_EQ(result.candidates[2].score, result.candidates[3].score);
    // Each chip sits in its region's top-right corner, 392 − 280 = 112 and 988 − 280 = 708, and
    // with equal scores the left region's chip stays first.
    EXPECT_EQ(result.candidates[2].placement.frame, Rect(112, 12, 280, 280)); // the left region's chip first
    EXPECT_EQ(result.candidates[3].placement.frame, Rect(708, 12, 280, 280));
}

TEST_F(SpatialEngineTests, NoRoomGivesFallbackOnlyForAutomaticAndChipModes) {
    display = makeDisplay("A", {0, 0, 224, 800}, {0, 0, 224, 800}); // working area 200 wide
    snapshot = makeWorkspace({display});
    // A 220-wide rail cannot fit in 200 points, and rail modes get no fallback.
    EXPECT_TRUE(plan(PlacementMode::leftRail).candidates.empty());
    // The island narrows to the working area.
    EXPECT_EQ(plan(PlacementMode::topIsland).candidates[0].placement.frame, Rect(12, 12, 200, 76));
    // The fallback is a chip at the working area's top-left, narrowed to its 200 width, with
    // confidence 0.1, its last flag false and score 1.
    const PlacementCandidate fallback{{"A", SurfaceKind::floatingChip, {12, 12, 200, 280}, 0.1, false}, 1};
    EXPECT_EQ(plan(PlacementMode::floatingChip).candidates, std::vector{fallback});

    // Covered completely: automatic falls back too, over the window.
    addWindow({0, 0, 224, 800});
    const auto covered = plan();
    EXPECT_TRUE(covered.freeRegions.empty());
    EXPECT_EQ(covered.candidates, std::vector{fallback});
}

TEST_F(SpatialEngineTests, NearnessCountsOnlyOnTheActiveDisplay) {
    const DisplaySnapshot other = makeDisplay("B", {1000, 0, 1000, 800}, {1000, 0, 1000, 800});
    snapshot = makeWorkspace({display, other});
    // Centred exactly on the right rail: the full 8.
    snapshot.activeWindow = makeWindow({768, 220, 220, 360});
    EXPECT_DOUBLE_EQ(plan(PlacementMode::rightRail).candidates[0].score, 125 + 8);

    snapshot.activeDisplay = other;
    // Planning display A while the active display is B drops the nearness bonus, even though the
    // active window still sits on the rail.
    EXPECT_DOUBLE_EQ(
        engine.makePlan(snapshot, display, PlacementMode::rightRail, std::nullopt).candidates[0].score, 125);
}

TEST_F(SpatialEngineTests, StayingBonusFadesOverFourHundredEightyPoints) {
    struct Case {
        double offset;
        double bonus;
    };
    // The cases fit 12 × (1 − offset / 480) with a floor of 0: 240 gives 6, and 480 or more gives
    // nothing.
    for (const auto [offset, bonus] : {Case{0, 12}, Case{240, 6}, Case{480, 0}, Case{900, 0}}) {
        const SurfacePlacement previous{"B", SurfaceKind::rightRail,
                                        Rect{768, 220, 220, 360}.offsetBy(0, offset), 1, true};
        // The previous display is not compared.
        EXPECT_DOUBLE_EQ(plan(PlacementMode::rightRail, previous).candidates[0].score, 125 + bonus) << offset;
    }
    const SurfacePlacement otherKind{"A", SurfaceKind::leftRail, {768, 220, 220, 360}, 1, true};
    // A previous placement of another kind earns no bonus, even on the same frame.
    EXPECT_DOUBLE_EQ(plan(PlacementMode::rightRail, otherKind).candidates[0].score, 125);
}

TEST_F(SpatialEngineTests, PlanForGivenDisplayUsesItsVisibleFrame) {
    const DisplaySnapshot other = makeDisplay("B", {1000, 0, 600, 500}, {1000, 30, 600, 470});
    snapshot = makeWorkspace({display, other});
    const auto result = engine.makePlan(snapshot, other, PlacementMode::automatic, std::nullopt);
    EXPECT_EQ(result.activeDisplay, other);
    // The working area is B's visible frame (1000, 30, 600, 470) inset by 12 on each side.
    EXPECT_EQ(result.freeRegions, std::vector<Rect>{Rect(1012, 42, 576, 446)});
    for (const auto& c : result.candidates) {
        EXPECT_EQ(c.placement.displayID, "B");
    }
}

TEST_F(SpatialEngineTests, ConfidenceReflectsRoomAroundTheCandidate) {
    // Left column 380 × 776 for a 220 × 360 rail: 294880 / 237600 > 1.
    // A narrow right column 230 wide: 230 × 776 / (3 × 220 × 360) = 0.7512...
    addWindow({400, -100, 350, 1000}); // grown right edge 758, column 758..988
    const auto result = plan(PlacementMode::rightRail);
    ASSERT_EQ(result.candidates.size(), 1u);
    EXPECT_NEAR(result.candidates[0].placement.confidence, 230.0 * 776 / (3 * 220 * 360), 1e-12);
    // With the whole working area free the same formula gives 105 + 20 = 125, the right rail's
    // score on a free display.
    EXPECT_NEAR(result.candidates[0].score, 105 + 20 * (230.0 * 776) / (976 * 776), 1e-12);
}

TEST(SpatialEngineDeduplicationTests, NearIdenticalFramesOfOneKindCollapseToTheFirst) {
    const auto candidate = [](SurfaceKind kind, Rect frame, double score) {
        return PlacementCandidate{{"A", kind, frame, 1, true}, score};
    };
    const std::vector<PlacementCandidate> input{
        candidate(SurfaceKind::floatingChip, {0, 0, 280, 280}, 70),
        candidate(SurfaceKind::floatingChip, {0.9, 0.5, 280.9, 279.1}, 80), // under 1 point everywhere
        candidate(SurfaceKind::leftRail, {0, 0, 280, 280}, 90),             // another kind stays
        candidate(SurfaceKind::floatingChip, {1, 0, 280, 280}, 60),         // 1 point off stays
    };
    const auto kept = SpatialEngine::deduplicated(input);
    // Input 1 differs from input 0 by under a point everywhere and is dropped despite its higher
    // score of 80; input 3 is a whole point off in x and stays.
    EXPECT_EQ(kept, (std::vector{input[0], input[2], input[3]}));
}
