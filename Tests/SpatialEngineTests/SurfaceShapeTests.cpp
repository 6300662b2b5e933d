/*
 * Checks the value types behind a surface's look: the edges a shape is anchored to, equality of
 * shapes and groupings, the shape each grouping anchors to, and the sizes that CapsuleMetrics and
 * RingMetrics derive from a count and a base size. Sizes are worked at base 100, so each expected
 * value reads directly as a fraction of the base.
 */
#include "SpatialEngine/CapsuleMetrics.h"
#include "SpatialEngine/RingMetrics.h"
#include "SpatialEngine/SurfaceGrouping.h"
#include "SpatialEngine/SurfaceShape.h"

#include <gtest/gtest.h>

using Edge = SurfaceShape::Edge;
using Corner = SurfaceShape::Corner;

TEST(SurfaceShapeTests, AnchoredEdgesListTheHorizontalEdgeFirst) {
    EXPECT_EQ(SurfaceShape::corner(Corner::bottomRight).anchoredEdges(),
              (std::vector{Edge::bottom, Edge::right}));
    EXPECT_EQ(SurfaceShape::corner(Corner::topLeft).anchoredEdges(), (std::vector{Edge::top, Edge::left}));
    EXPECT_EQ(SurfaceShape::halfMoon(Edge::left).anchoredEdges(), std::vector{Edge::left});
    EXPECT_TRUE(SurfaceShape::circle().anchoredEdges().empty());
    EXPECT_FALSE(SurfaceShape::circle().isAnchored());
    EXPECT_TRUE(SurfaceShape::halfMoon(Edge::top).isAnchored());
}

TEST(SurfaceShapeTests, EqualityComparesTheChoiceAndItsValue) {
    EXPECT_EQ(SurfaceShape::halfMoon(Edge::top), SurfaceShape::halfMoon(Edge::top));
    EXPECT_NE(SurfaceShape::halfMoon(Edge::top), SurfaceShape::halfMoon(Edge::left));
    EXPECT_NE(SurfaceShape::halfMoon(Edge::left), SurfaceShape::corner(Corner::topLeft));
    // Notches compare their rectangles exactly, so heights 32 and 32.5 differ.
    EXPECT_NE(SurfaceGrouping::notch({450, 0, 100, 32}), SurfaceGrouping::notch({450, 0, 100, 32.5}));
    EXPECT_NE(SurfaceGrouping::capsule(Edge::left), SurfaceGrouping::bubble());
}

TEST(SurfaceGroupingTests, AnchoredShapeOfEachGrouping) {
    EXPECT_EQ(SurfaceGrouping::capsule(Edge::right).anchoredShape(), SurfaceShape::halfMoon(Edge::right));
    EXPECT_EQ(SurfaceGrouping::rings(Corner::bottomLeft).anchoredShape(),
              SurfaceShape::corner(Corner::bottomLeft));
    EXPECT_EQ(SurfaceGrouping::notch({450, 0, 100, 32}).anchoredShape(), std::nullopt);
    EXPECT_EQ(SurfaceGrouping::bubble().anchoredShape(), std::nullopt);
    // isDockedToNotch holds even for an empty notch rectangle.
    EXPECT_TRUE(SurfaceGrouping::notch({}).isDockedToNotch());
    EXPECT_TRUE(SurfaceGrouping::rings(Corner::topLeft).isFused());
    EXPECT_FALSE(SurfaceGrouping::bubble().isFused());
    EXPECT_FALSE(SurfaceGrouping::capsule(Edge::top).isDockedToNotch());
}

TEST(CapsuleMetricsTests, SizesAlongAndAcrossTheEdge) {
    const CapsuleMetrics left(Edge::left, 3, 100);
    EXPECT_TRUE(left.isVertical());
    // For base 100 and three segments the collapsed capsule is 30 across and 3 × 45 = 135 along
    // the edge; the panel is 73.6 across and 3 × 90 = 270 along.
    EXPECT_NEAR(left.size(0.0).width, 30, 1e-9);
    EXPECT_NEAR(left.size(0.0).height, 135, 1e-9);
    EXPECT_NEAR(left.panelSize().width, 73.6, 1e-9);
    EXPECT_NEAR(left.panelSize().height, 270, 1e-9);

    const CapsuleMetrics top(Edge::top, 3, 100);
    EXPECT_FALSE(top.isVertical());
    // A top edge swaps the axes of the left-edge sizes.
    EXPECT_NEAR(top.size(false).width, 135, 1e-9);
    EXPECT_NEAR(top.size(false).height, 30, 1e-9);
    EXPECT_NEAR(top.panelSize().width, 270, 1e-9);
    EXPECT_NEAR(top.panelSize().height, 73.6, 1e-9);
    EXPECT_NEAR(top.size(true).width, top.panelSize().width, 1e-9);
}

TEST(CapsuleMetricsTests, ExpansionIsClamped) {
    const CapsuleMetrics capsule(Edge::left, 2, 100);
    EXPECT_EQ(capsule.depth(-1.0), capsule.depth(0.0));
    EXPECT_EQ(capsule.depth(2.0), capsule.depth(1.0));
    // depth(0.5) = 30 + 0.5 × (73.6 − 30) = 51.8, halfway between the collapsed and panel depths;
    // outside 0 to 1 it clamps.
    EXPECT_NEAR(capsule.depth(0.5), 51.8, 1e-9);
    // 51.52 is 0.7 × 73.6; the segment extent of 45 and the expanded length of 2 × 90 = 180 match
    // the base-100 sizes above.
    EXPECT_NEAR(capsule.cornerRadius(true), 51.52, 1e-9);
    EXPECT_NEAR(capsule.segmentExtent(false), 45, 1e-9);
    EXPECT_NEAR(capsule.length(true), 180, 1e-9);
}

TEST(FusedMetricsTests, CountsBelowTwoBecomeTwo) {
    for (const int count : {0, 1}) {
        EXPECT_EQ(CapsuleMetrics(Edge::top, count, 52).segmentCount, 2);
        EXPECT_EQ(RingMetrics(Corner::topLeft, count, 52).bandCount, 2);
    }
    EXPECT_EQ(CapsuleMetrics(Edge::top, 5, 52).segmentCount, 5);
}

TEST(RingMetricsTests, BandsGrowOutwardFromTheCorner) {
    const RingMetrics rings(Corner::topRight, 3, 100);
    const auto inner = rings.radii(0, false);
    EXPECT_NEAR(inner.inner, 12, 1e-9);
    EXPECT_NEAR(inner.outer, 46, 1e-9);
    const auto outer = rings.radii(2, true);
    EXPECT_NEAR(outer.inner, 123, 1e-9);
    EXPECT_NEAR(outer.outer, 178, 1e-9);
    // panelSide = 100 × (0.13 + 0.55 × 3) = 178; the outer band, expanded, runs from 123 to that
    // edge, 55 thick.
    EXPECT_NEAR(rings.panelSide(), 178, 1e-9);
    EXPECT_NEAR(rings.outerRadius(true), rings.panelSide(), 1e-9);
    EXPECT_NEAR(rings.panelSize().width, 178, 1e-9);
    EXPECT_NEAR(rings.innerRadius(0.5), 12.5, 1e-9);
    EXPECT_NEAR(rings.thickness(3.0), 55, 1e-9);
}

TEST(RingMetricsTests, BaseForPanelSide) {
    // This inverts panelSide: 178 / (0.13 + 0.55 × 3) = 100.
    EXPECT_NEAR(RingMetrics::baseForPanelSide(178, 3), 100, 1e-9);
    EXPECT_NEAR(RingMetrics::baseForPanelSide(123, 1), 100, 1e-9); // divides by 1.23, as for two bands
    EXPECT_EQ(RingMetrics::baseForPanelSide(123, 1), RingMetrics::baseForPanelSide(123, 2));
}
