/*
 * Exercises SurfaceSlotAllocator, which splits bubble frames into clusters of touching or near
 * bubbles found as connected components. Each cluster then stays a lone bubble, is spread side by
 * side, fuses into a capsule along a near edge or into rings in a corner, or docks at a notch. All
 * fixture calls use a base size of 52. Further tests check edge detection and ordering, corner
 * choice, capsule frame clamping, and the default, requested and docked frames of new bubbles.
 */
#include "SpatialEngine/SurfaceSlotAllocator.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

using Edge = SurfaceShape::Edge;
using Corner = SurfaceShape::Corner;

namespace {

constexpr double kBase = 52;
const Rect kArea{0, 0, 1000, 800};
const Rect kNotch{450, 0, 100, 32};

Rect bubbleAt(double x, double y) {
    return {x, y, kBase, kBase};
}

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

class SurfaceSlotAllocatorTests : public ::testing::Test {
protected:
    SurfaceSlotAllocator allocator{14};

    std::vector<SurfaceGroup> grouped(const std::vector<Rect>& frames,
                                      std::optional<Rect> notch = std::nullopt, Rect area = kArea) const {
        return allocator.grouped(frames, kBase, notch, area);
    }
};

} // namespace

TEST_F(SurfaceSlotAllocatorTests, LoneBubbleStaysWhereItIs) {
    for (const Rect& frame : {bubbleAt(0, 0), bubbleAt(400, 300), bubbleAt(948, 748)}) {
        // A lone bubble keeps its frame even in a corner, where a cluster would fuse.
        EXPECT_EQ(grouped({frame}),
                  std::vector<SurfaceGroup>{SurfaceGroup({0}, frame, SurfaceGrouping::bubble())});
    }
    EXPECT_TRUE(grouped({}).empty());
}

TEST_F(SurfaceSlotAllocatorTests, OverlappingBubblesInTheOpenAreSetSideBySide) {
    const auto groups = grouped({bubbleAt(500, 400), bubbleAt(510, 400)});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].members, std::vector{0});
    EXPECT_EQ(groups[1].members, std::vector{1});
    // The midpoint x 505 stays and each bubble moves 22.1 outward, so their left edges end up 44.2
    // apart.
    expectRectNear(groups[0].frame, bubbleAt(482.9, 400));
    expectRectNear(groups[1].frame, bubbleAt(527.1, 400));
    EXPECT_EQ(groups[0].grouping, SurfaceGrouping::bubble());
}

TEST_F(SurfaceSlotAllocatorTests, ClustersAreConnectedComponentsByLowestIndex) {
    // 20 points between edges keeps the cores 37.68 apart, more than the gap of 7 on each side.
    EXPECT_EQ(allocator.groups({bubbleAt(500, 400), bubbleAt(572, 400)}),
              (std::vector<std::vector<int>>{{0}, {1}}));
    // 1 reaches 0 only through 2, which is listed after it.
    EXPECT_EQ(
        allocator.groups({bubbleAt(100, 400), bubbleAt(160, 400), bubbleAt(600, 400), bubbleAt(130, 400)}),
        (std::vector<std::vector<int>>{{0, 1, 3}, {2}}));
}

TEST_F(SurfaceSlotAllocatorTests, ClusterAgainstAnEdgeFusesIntoACapsule) {
    const auto groups = grouped({bubbleAt(5, 300), bubbleAt(5, 320)});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].members, (std::vector{0, 1}));
    EXPECT_EQ(groups[0].grouping, SurfaceGrouping::capsule(Edge::left));
    // The capsule is 0.736 × 52 = 38.272 deep and 2 × 0.9 × 52 = 93.6 long, centred on the
    // bubbles' mean centre y 336: 336 − 46.8 = 289.2.
    expectRectNear(groups[0].frame, {0, 289.2, 38.272, 93.6});
}

TEST_F(SurfaceSlotAllocatorTests, ClusterInACornerFusesIntoRings) {
    const auto groups = grouped({bubbleAt(940, 5), bubbleAt(945, 10)});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].grouping, SurfaceGrouping::rings(Corner::topRight));
    // Two bands give a side of 52 × (0.13 + 0.55 × 2) = 63.96, set into the top-right corner at
    // 1000 − 63.96.
    expectRectNear(groups[0].frame, {936.04, 0, 63.96, 63.96});

    const auto bottomLeft = grouped({bubbleAt(2, 740), bubbleAt(8, 745), bubbleAt(4, 748)});
    ASSERT_EQ(bottomLeft.size(), 1u);
    EXPECT_EQ(bottomLeft[0].grouping, SurfaceGrouping::rings(Corner::bottomLeft));
    const double side = kBase * 0.13 + kBase * 0.55 * 3;
    expectRectNear(bottomLeft[0].frame, {0, 800 - side, side, side});
}

TEST_F(SurfaceSlotAllocatorTests, OnlyOneClusterDocksAtTheNotch) {
    const auto groups =
        grouped({bubbleAt(470, 3), bubbleAt(480, 3), bubbleAt(560, 3), bubbleAt(565, 3)}, kNotch);
    ASSERT_EQ(groups.size(), 2u);
    // The notch panel for two tabs: side bands of ceil(3.7 × 32) = 119, depth ceil(32 + 105.6) = 138.
    EXPECT_EQ(groups[0], SurfaceGroup({0, 1}, Rect(331, 0, 338, 138), SurfaceGrouping::notch(kNotch)));
    EXPECT_EQ(groups[1].members, (std::vector{2, 3}));
    EXPECT_EQ(groups[1].grouping, SurfaceGrouping::capsule(Edge::top));
    // The second cluster becomes a top capsule centred on x (586 + 591) / 2 = 588.5.
    expectRectNear(groups[1].frame, {588.5 - 46.8, 0, 93.6, 38.272});
}

TEST_F(SurfaceSlotAllocatorTests, NotchTakesAtMostSixAndOnlyNearIt) {
    std::vector<Rect> six;
    for (int i = 0; i < 6; ++i) {
        six.push_back(bubbleAt(470 + i * 2, 3));
    }
    EXPECT_EQ(grouped(six, kNotch)[0].grouping, SurfaceGrouping::notch(kNotch));
    auto seven = six;
    seven.push_back(bubbleAt(470, 3));
    // A seventh bubble goes over the limit, so the cluster becomes a top capsule instead.
    EXPECT_EQ(grouped(seven, kNotch)[0].grouping, SurfaceGrouping::capsule(Edge::top));
    // More than the notch's width away horizontally, or more than 20 below the top.
    EXPECT_EQ(grouped({bubbleAt(700, 3), bubbleAt(710, 3)}, kNotch)[0].grouping,
              SurfaceGrouping::capsule(Edge::top));
    EXPECT_NE(grouped({bubbleAt(470, 21), bubbleAt(480, 21)}, kNotch)[0].grouping.kind(),
              SurfaceGrouping::Kind::notch);
    EXPECT_EQ(grouped({bubbleAt(470, 20), bubbleAt(480, 20)}, kNotch)[0].grouping.kind(),
              SurfaceGrouping::Kind::notch);
}

TEST_F(SurfaceSlotAllocatorTests, EdgeToleranceIsTwentyPoints) {
    // At x 20 the left gap is exactly 20 and still counts; at 20.5 the overlapping pair stays two
    // separate bubbles.
    EXPECT_EQ(grouped({bubbleAt(20, 300), bubbleAt(20, 320)})[0].grouping,
              SurfaceGrouping::capsule(Edge::left));
    const auto apart = grouped({bubbleAt(20.5, 300), bubbleAt(20.5, 320)});
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0].grouping, SurfaceGrouping::bubble());
}

TEST_F(SurfaceSlotAllocatorTests, CapsuleGoesToTheNearerOfTwoOppositeEdges) {
    const Rect narrow{0, 0, 80, 800};
    // The right gaps are 80 − (24 + 52) = 4 and 80 − (25 + 52) = 3, and a tie goes left.
    EXPECT_EQ(grouped({bubbleAt(4, 300), bubbleAt(24, 300)}, std::nullopt, narrow)[0].grouping,
              SurfaceGrouping::capsule(Edge::left)); // 4 from each side
    EXPECT_EQ(grouped({bubbleAt(6, 300), bubbleAt(25, 300)}, std::nullopt, narrow)[0].grouping,
              SurfaceGrouping::capsule(Edge::right)); // 6 and 3
}

TEST(SurfaceSlotAllocatorEdgeTests, TouchedEdgesNearestFirstAndCorners) {
    // The right gap is 1000 − 997 = 3 and the top gap 5; bottom and left are more than 20 away.
    EXPECT_EQ(SurfaceSlotAllocator::touchedEdges({940, 5, 57, 57}, kArea),
              (std::vector{Edge::right, Edge::top}));
    // Past an edge counts as nearer than touching it; equal distances keep left before right.
    EXPECT_EQ(SurfaceSlotAllocator::touchedEdges({-5, 790, 1010, 20}, kArea),
              (std::vector{Edge::bottom, Edge::left, Edge::right}));
    EXPECT_EQ(SurfaceSlotAllocator::corner({Edge::right, Edge::top}), Corner::topRight);
    // With both left and right listed, left is used.
    EXPECT_EQ(SurfaceSlotAllocator::corner({Edge::left, Edge::right, Edge::bottom}), Corner::bottomLeft);
    // Two opposite edges alone make no corner.
    EXPECT_EQ(SurfaceSlotAllocator::corner({Edge::left, Edge::right}), std::nullopt);
    EXPECT_EQ(SurfaceSlotAllocator::corner({}), std::nullopt);
}

TEST(SurfaceSlotAllocatorEdgeTests, CapsuleFrameStaysInsideTheArea) {
    const CapsuleMetrics top(Edge::top, 3, kBase);
    // A three-segment top capsule is 3 × 46.8 = 140.4 long; centred on x −14 it would start left
    // of the area, so it moves to x 0, and at the right side it ends at 1000.
    expectRectNear(SurfaceSlotAllocator::capsuleFrame(top, {-40, 0, 52, 52}, kArea), {0, 0, 140.4, 38.272});
    expectRectNear(SurfaceSlotAllocator::capsuleFrame(top, {990, 0, 52, 52}, kArea),
                   {859.6, 0, 140.4, 38.272});
    const CapsuleMetrics bottom(Edge::bottom, 2, kBase);
    // Centred on the bubble's centre x 426 and flush with the bottom edge at 800 − 38.272.
    expectRectNear(SurfaceSlotAllocator::capsuleFrame(bottom, {400, 760, 52, 52}, kArea),
                   {426 - 46.8, 800 - 38.272, 93.6, 38.272});
    // Longer than the area: pinned to its start.
    const CapsuleMetrics right(Edge::right, 20, kBase);
    // Twenty segments make 936 points, more than the area's 800 height.
    expectRectNear(SurfaceSlotAllocator::capsuleFrame(right, {950, 400, 52, 52}, kArea),
                   {1000 - 38.272, 0, 38.272, 936});
}

TEST(SurfaceSlotAllocatorSlotTests, DefaultAndRequestedFrames) {
    const SurfaceSlotAllocator allocator(14);
    const Size size{52, 52};
    const Rect visible{0, 25, 1000, 775};
    // Slots go top-right, bottom-right, top-left, bottom-left of the visible frame, with bottom y
    // 25 + 775 − 52 = 748.
    EXPECT_EQ(allocator.defaultFrame(0, size, visible), Rect(948, 25, 52, 52));
    EXPECT_EQ(allocator.defaultFrame(1, size, visible), Rect(948, 748, 52, 52));
    EXPECT_EQ(allocator.defaultFrame(2, size, visible), Rect(0, 25, 52, 52));
    EXPECT_EQ(allocator.defaultFrame(3, size, visible), Rect(0, 748, 52, 52));
    // Later bubbles are kept inside the area, back in the bottom-left slot.
    EXPECT_EQ(allocator.defaultFrame(4, size, visible), Rect(0, 748, 52, 52));

    const DisplaySnapshot display = makeDisplay("A", {0, 0, 1000, 800}, visible);
    const Rect saved{300, 300, 60, 60};
    // Saved frames are kept as given, and unsaved ones take the default slot of their own index,
    // so index 2 lands top-left.
    EXPECT_EQ(allocator.requestedFrames({std::nullopt, saved, std::nullopt}, size, PlacementMode::rightRail,
                                        display),
              (std::vector<Rect>{{948, 25, 52, 52}, saved, {0, 25, 52, 52}}));

    // Automatic: unsaved bubbles dock under the effective notch (a 180 × 25 band here) and fuse there.
    const auto automatic = allocator.requestedFrames({std::nullopt, saved, std::nullopt}, size,
                                                     PlacementMode::automatic, display);
    // 474 + 26 = 500 centres the bubble on the notch band, placing it just below at the visible
    // frame's top, y 25.
    EXPECT_EQ(automatic, (std::vector<Rect>{{474, 25, 52, 52}, saved, {474, 25, 52, 52}}));
    EXPECT_EQ(allocator.dockedFrame(size, display.effectiveNotchFrame(), visible), Rect(474, 25, 52, 52));
    const auto groups =
        allocator.grouped({automatic[0], automatic[2]}, 52, display.effectiveNotchFrame(), visible);
    ASSERT_EQ(groups.size(), 1u);
    // Both unsaved bubbles share one docked frame and fuse into a single notch group.
    EXPECT_TRUE(groups[0].grouping.isDockedToNotch());
}
