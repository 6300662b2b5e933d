/*
 * Checks a rectangle given by origin and size in a top-left coordinate space, where maxY is the
 * bottom edge. Covers derived edges, midpoints and area, negative sizes, intersection and union,
 * containment of points and rectangles, and inset, offset and integral rounding.
 */
#include "KestovarCore/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryTests, EdgesOfATopLeftRectangle) {
    const Rect r{10, 20, 300, 40};
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 310);
    EXPECT_EQ(r.minY(), 20); // top edge
    EXPECT_EQ(r.maxY(), 60); // bottom edge
    EXPECT_EQ(r.midX(), 160);
    EXPECT_EQ(r.midY(), 40);
    EXPECT_EQ(r.area(), 12000);
    EXPECT_EQ(Rect::fromEdges(10, 20, 310, 60), r);
}

TEST(GeometryTests, NegativeSizeIsStandardised) {
    // A width of -40 from x 100 spans 60 to 100, and a height of -20 from y 100 spans 80 to 100,
    // so the area is 40 × 20 = 800.
    const Rect r{100, 100, -40, -20};
    EXPECT_EQ(r.minX(), 60);
    EXPECT_EQ(r.maxY(), 100);
    EXPECT_EQ(r.standardized(), (Rect{60, 80, 40, 20}));
    EXPECT_EQ(r.area(), 800);
}

TEST(GeometryTests, TouchingRectanglesDoNotIntersect) {
    const Rect a{0, 0, 100, 100};
    // A shared edge at x 100 gives a zero-width overlap, which counts as no intersection and no
    // overlap area.
    EXPECT_FALSE(a.intersects({100, 0, 50, 50}));
    EXPECT_FALSE(a.intersection({0, 100, 50, 50}));
    EXPECT_EQ(a.overlapArea({100, 0, 50, 50}), 0);
    EXPECT_TRUE(a.intersects({99.5, 0, 50, 50}));
    // The overlap runs from x 50 to 100 and from y 60 to 100, which is 50 by 40, so the area is
    // 2000.
    EXPECT_EQ(a.intersection({50, 60, 100, 100}), (Rect{50, 60, 50, 40}));
    EXPECT_EQ(a.overlapArea({50, 60, 100, 100}), 2000);
}

TEST(GeometryTests, ContainmentOfPointsIsHalfOpenAndOfRectsClosed) {
    const Rect a{0, 0, 100, 100};
    EXPECT_TRUE(a.contains(Point{0, 0}));
    // Point containment excludes the max edges, while a rectangle that reaches the max edges still
    // counts as contained.
    EXPECT_FALSE(a.contains(Point{100, 50}));
    EXPECT_FALSE(a.contains(Point{50, 100}));
    EXPECT_TRUE(a.contains(Rect{0, 0, 100, 100}));
    EXPECT_TRUE(a.contains(Rect{50, 50, 50, 50}));
    EXPECT_FALSE(a.contains(Rect{50, 50, 51, 50}));
}

TEST(GeometryTests, UnionInsetOffsetAndIntegral) {
    EXPECT_EQ((Rect{0, 0, 10, 10}).united({20, -5, 10, 10}), (Rect{0, -5, 30, 15}));
    EXPECT_EQ((Rect{0, 0, 100, 50}).insetBy(10, 5), (Rect{10, 5, 80, 40}));
    // An inset of 8 on each side of a width of 10 would go negative, so the width clamps to 0.
    EXPECT_EQ((Rect{0, 0, 10, 10}).insetBy(8, 8).width, 0);
    EXPECT_EQ((Rect{1, 2, 3, 4}).offsetBy(10, -2), (Rect{11, 0, 3, 4}));
    // The min edges are floored (0.5 to 0, 1.2 to 1) and the max edges are ceiled (10.5 to 11,
    // 11.2 to 12), which gives 11 by 11.
    EXPECT_EQ((Rect{0.5, 1.2, 10, 10}).integral(), (Rect{0, 1, 11, 11}));
}

} // namespace
