/*
 * Checks that subtract removes a list of cut rectangles from an area and returns the free rest as
 * rectangles that never overlap. The cases fix the strip order, show that cuts which only touch or
 * miss the area leave it whole, and show that pieces under one point wide or high are dropped. A
 * final case checks that the pieces' total area equals the area less the union of the cuts.
 */
#include "SpatialEngine/RectangleSubtractor.h"

#include <gtest/gtest.h>

using RectangleSubtractor::subtract;

TEST(RectangleSubtractorTests, CutSplitsIntoStripsAboveBelowLeftRight) {
    // A centred 20 × 20 cut in a 100 × 100 area leaves full-width strips above (y 0 to 40) and
    // below (60 to 100), then side pieces only between them, so none of the four overlap.
    const std::vector<Rect> expected{{0, 0, 100, 40}, {0, 60, 100, 40}, {0, 40, 40, 20}, {60, 40, 40, 20}};
    EXPECT_EQ(subtract({{40, 40, 20, 20}}, {0, 0, 100, 100}), expected);
}

TEST(RectangleSubtractorTests, TouchingOrOutsideLeavesAreaWhole) {
    const Rect area{0, 0, 100, 100};
    // Each of the first two cuts only shares an edge: x 100 is the area's right edge and y 0 its
    // top edge.
    EXPECT_EQ(subtract({{100, 0, 50, 50}}, area), std::vector<Rect>{area});
    EXPECT_EQ(subtract({{0, -20, 100, 20}}, area), std::vector<Rect>{area});
    EXPECT_EQ(subtract({{300, 300, 10, 10}}, area), std::vector<Rect>{area});
}

TEST(RectangleSubtractorTests, CoveringCutLeavesNothingAndLaterCutsKeepItEmpty) {
    EXPECT_TRUE(subtract({{-10, -10, 200, 200}, {0, 0, 5, 5}}, {0, 0, 100, 100}).empty());
}

TEST(RectangleSubtractorTests, StripsUnderOnePointAreDropped) {
    // Gaps of 0.6 above and to the left of the cut.
    const auto free = subtract({{0.6, 0.6, 99.4, 50}}, {0, 0, 100, 100});
    ASSERT_EQ(free.size(), 1u);
    EXPECT_NEAR(free[0].minY(), 50.6, 1e-9);
    EXPECT_NEAR(free[0].height, 49.4, 1e-9);
    EXPECT_EQ(free[0].width, 100);
}

TEST(RectangleSubtractorTests, AreaUnderOnePointWithNothingRemovedIsDropped) {
    EXPECT_TRUE(subtract({}, {0, 0, 0.5, 100}).empty());
    EXPECT_EQ(subtract({}, {10, 10, -5, 5}), std::vector<Rect>{Rect(5, 10, 5, 5)});
}

TEST(RectangleSubtractorTests, FreeRectanglesNeverOverlap) {
    const auto free =
        subtract({{10, 10, 30, 30}, {25, 25, 40, 10}, {70, 0, 10, 100}, {0, 60, 100, 5}}, {0, 0, 100, 100});
    double total = 0;
    for (std::size_t i = 0; i < free.size(); ++i) {
        total += free[i].area();
        for (std::size_t j = i + 1; j < free.size(); ++j) {
            EXPECT_FALSE(free[i].intersects(free[j])) << i << " " << j;
        }
    }
    // The cuts' union: each cut less what earlier cuts already covered.
    const double covered = 900 + (40 * 10 - 15 * 10) + 1000 + (100 * 5 - 10 * 5);
    EXPECT_DOUBLE_EQ(total, 10000 - covered);
}
