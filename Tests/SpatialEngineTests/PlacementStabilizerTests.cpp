/*
 * Tests PlacementStabilizer::decide on hand-built plans with fixed candidate scores and region
 * counts. The cases cover rule precedence: hidden mode, pointer hold, collapsed fallback, fixed
 * modes, first placement, vanished kind, minimum residence and the hysteresis margin. They also
 * cover which new-plan candidate stands in for the held placement. Each decision reports the
 * plan's candidate count and free-region count alongside the placement and reason.
 */
#include "SpatialEngine/PlacementStabilizer.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Reason = LayoutDecisionReason;

namespace {

SurfacePlacement place(SurfaceKind kind, Rect frame, std::string display = "A") {
    return {std::move(display), kind, frame, 1, true};
}

// Four placements on display A; the default plan scores them 125, 120, 98 and 72, so the right
// rail is best.
const SurfacePlacement kRightRail = place(SurfaceKind::rightRail, {768, 220, 220, 360});
const SurfacePlacement kLeftRail = place(SurfaceKind::leftRail, {12, 220, 220, 360});
const SurfacePlacement kIsland = place(SurfaceKind::topIsland, {330, 12, 340, 76});
const SurfacePlacement kChip = place(SurfaceKind::floatingChip, {708, 12, 280, 280});

class PlacementStabilizerTests : public ::testing::Test {
protected:
    PlacementStabilizer stabilizer{standardConfiguration()};
    const Clock::TimePoint now{std::chrono::hours(1000)};
    SpatialPlan plan = makePlan({{kRightRail, 125}, {kLeftRail, 120}, {kIsland, 98}, {kChip, 72}});

    // The decision reports only how many free regions there are, so the regions here differ only
    // in number.
    static SpatialPlan makePlan(std::vector<PlacementCandidate> candidates, std::size_t regions = 3) {
        SpatialPlan p;
        p.activeDisplay = makeDisplay("A", {0, 0, 1000, 800}, {0, 0, 1000, 800});
        p.freeRegions.assign(regions, Rect{0, 0, 10, 10});
        p.candidates = std::move(candidates);
        return p;
    }

    LayoutDecision decide(PlacementMode mode, std::optional<SurfacePlacement> previous,
                          std::optional<Clock::TimePoint> since = std::nullopt,
                          bool pointerOver = false) const {
        return stabilizer.decide(plan, mode, previous, since, pointerOver, now);
    }
};

// Builds the expected decision: placement, reason, candidate count and free-region count.
LayoutDecision expected(std::optional<SurfacePlacement> placement, Reason reason, int candidates,
                        int regions) {
    return {std::move(placement), reason, candidates, regions};
}

} // namespace

// Hidden mode wins over a pointer hold, and the counts of 4 candidates and 3 regions are still
// reported.
TEST_F(PlacementStabilizerTests, HiddenComesBeforeThePointer) {
    EXPECT_EQ(decide(PlacementMode::hidden, kRightRail, now, true),
              expected(std::nullopt, Reason::hiddenByUser, 4, 3));
}

// The pointer keeps the previous placement even when its display is absent and the plan is empty;
// without a previous placement the normal rules run and find no space.
TEST_F(PlacementStabilizerTests, PointerOverKeepsThePreviousPlacementWhateverThePlan) {
    const auto previous = place(SurfaceKind::floatingChip, {1, 2, 3, 4}, "gone");
    plan.candidates.clear();
    EXPECT_EQ(decide(PlacementMode::leftRail, previous, std::nullopt, true),
              expected(previous, Reason::keptWhilePointerOver, 0, 3));
    // Without a previous placement the rules go on.
    EXPECT_EQ(decide(PlacementMode::automatic, std::nullopt, std::nullopt, true),
              expected(std::nullopt, Reason::noSafeSpace, 0, 3));
}

// A plan with only a low-score fallback chip and no free regions yields that chip as a collapsed
// fallback, with or without a held placement.
TEST_F(PlacementStabilizerTests, FallbackChipIsCarriedWhetherOrNotSomethingWasHeld) {
    const SurfacePlacement fallback{"A", SurfaceKind::floatingChip, {708, 12, 280, 280}, 0.1, false};
    plan = makePlan({{fallback, 1}}, 0);
    EXPECT_EQ(decide(PlacementMode::automatic, std::nullopt),
              expected(fallback, Reason::collapsedFallback, 1, 0));
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 10s),
              expected(fallback, Reason::collapsedFallback, 1, 0));
}

// A fixed mode takes the plan's best candidate whatever was held, and reports no safe space when
// the plan is empty.
TEST_F(PlacementStabilizerTests, FixedModeTakesTheBestRegardlessOfHistory) {
    plan = makePlan({{kLeftRail, 120}});
    EXPECT_EQ(decide(PlacementMode::leftRail, kRightRail, now),
              expected(kLeftRail, Reason::manuallySelected, 1, 3));
    plan = makePlan({});
    EXPECT_EQ(decide(PlacementMode::leftRail, kRightRail, now),
              expected(std::nullopt, Reason::noSafeSpace, 0, 3));
}

// With nothing held, the best candidate is an initial placement. When the held kind is missing
// from the plan, the best remaining candidate replaces it as unsafe.
TEST_F(PlacementStabilizerTests, FirstPlacementAndVanishedKind) {
    EXPECT_EQ(decide(PlacementMode::automatic, std::nullopt),
              expected(kRightRail, Reason::initialPlacement, 4, 3));
    plan = makePlan({{kIsland, 98}, {kChip, 72}});
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 10s),
              expected(kIsland, Reason::currentPlacementUnsafe, 2, 3));
    // Same kind on another display does not count either.
    plan = makePlan({{kIsland, 98}, {place(SurfaceKind::rightRail, {768, 220, 220, 360}, "B"), 90}});
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 10s).reason, Reason::currentPlacementUnsafe);
}

// Held for 2 s, past the residence time: a gain of 9.9 keeps the rail and a gain of exactly 10
// switches, so the margin is inclusive at 10.
TEST_F(PlacementStabilizerTests, HysteresisBoundary) {
    struct Case {
        double gain;
        Reason reason;
    };
    for (const auto [gain, reason] :
         {Case{9.9, Reason::keptByHysteresis}, Case{10, Reason::betterCandidate}}) {
        plan = makePlan({{kIsland, 100 + gain}, {kRightRail, 100}});
        const auto decision = decide(PlacementMode::automatic, kRightRail, now - 2s);
        EXPECT_EQ(decision.reason, reason) << gain;
        EXPECT_EQ(decision.placement, reason == Reason::betterCandidate ? kIsland : kRightRail) << gain;
    }
}

// The island gains 12, enough to switch. At 1400 ms it is still held for residence, at 1500 ms it
// switches, and with no start time there is no residence hold.
TEST_F(PlacementStabilizerTests, ResidenceBoundary) {
    plan = makePlan({{kIsland, 112}, {kRightRail, 100}});
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 1400ms).reason,
              Reason::keptForMinimumResidence);
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 1500ms).reason, Reason::betterCandidate);
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, std::nullopt).reason, Reason::betterCandidate);
}

// When the held rail is still the best candidate it is kept by hysteresis, not by residence,
// however young it is.
TEST_F(PlacementStabilizerTests, CurrentBeingTheBestIsKeptEvenWhileYoung) {
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 100ms),
              expected(kRightRail, Reason::keptByHysteresis, 4, 3));
}

// The decision returns the plan's moved candidate, not the old frame. With a gain of 5, the reason
// at 1 s is residence and at 5 s is hysteresis, so residence is checked first.
TEST_F(PlacementStabilizerTests, KeptPlacementIsTheCurrentCandidateFromTheNewPlan) {
    // The held rail moved half a point and changed confidence in the new plan.
    const auto moved = SurfacePlacement{"A", SurfaceKind::rightRail, {768, 221, 220, 360}, 0.5, true};
    plan = makePlan({{kIsland, 105}, {moved, 100}});
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 1s),
              expected(moved, Reason::keptForMinimumResidence, 2, 3));
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 5s),
              expected(moved, Reason::keptByHysteresis, 2, 3));
}

TEST_F(PlacementStabilizerTests, NearestCandidateOfThePreviousKindIsCurrentHigherScoreOnTies) {
    const auto above = place(SurfaceKind::rightRail, {768, 120, 220, 360});
    const auto below = place(SurfaceKind::rightRail, {768, 320, 220, 360});
    // Its centre y is 420 + 150 = 570, which is 170 from the held centre of 400, so it is not the
    // nearest.
    const auto far = place(SurfaceKind::rightRail, {768, 420, 220, 300});
    // Both 100 from the held rail's centre; `above` is listed first (higher score).
    plan = makePlan({{kIsland, 115}, {above, 106}, {below, 104}, {far, 103}});
    // Against `above` the island gains 9 and the rail stays; against `below` it would gain 11 and win.
    EXPECT_EQ(decide(PlacementMode::automatic, kRightRail, now - 5s),
              expected(above, Reason::keptByHysteresis, 4, 3));
}
