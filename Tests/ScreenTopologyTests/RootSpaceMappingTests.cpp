/*
 * Checks RootSpaceMapping, which maps root-space rects and points into snapshot coordinates. It
 * takes each screen's rect and scale plus the primary screen's origin. The origin shift makes the
 * primary corner zero, and a rect inside a scaled screen has its offset from that screen's corner
 * divided by the scale.
 */
#include "ScreenTopology/RootSpaceMapping.h"

#include <gtest/gtest.h>

TEST(RootSpaceMappingTests, IdentityByDefault) {
    EXPECT_EQ(RootSpaceMapping().toSnapshot({10, 20, 300, 200}), (Rect{10, 20, 300, 200}));
}

TEST(RootSpaceMappingTests, MovesTheOriginToThePrimaryScreen) {
    // A secondary screen left of the primary one.
    const RootSpaceMapping mapping({{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1920, 1080}, 1}}, {1280, 0});
    // 1300 − 1280 = 20 and 100 − 1280 = −1180; scale 1 leaves sizes as they are.
    EXPECT_EQ(mapping.toSnapshot({1300, 40, 800, 600}), (Rect{20, 40, 800, 600}));
    EXPECT_EQ(mapping.toSnapshot({100, 40, 800, 600}), (Rect{-1180, 40, 800, 600}));
    EXPECT_EQ(mapping.pointToSnapshot({1280, 0}), (Point{0, 0}));
}

TEST(RootSpaceMappingTests, ScalesInsideAScreenAroundItsCorner) {
    // Primary 1920x1080 points at 2 pixels per point, then a 1x screen.
    const RootSpaceMapping mapping({{{0, 0, 3840, 2160}, 2}, {{1920, 0, 1920, 1080}, 1}}, {0, 0});
    // Inside the 2x primary cornered at 0, every value halves: 200 → 100, 800 → 400.
    EXPECT_EQ(mapping.toSnapshot({200, 100, 800, 600}), (Rect{100, 50, 400, 300}));
    // x 5760 lies past both screens (the second ends at 3840), so no scaling applies, and the zero
    // origin shift leaves the rect unchanged.
    EXPECT_EQ(mapping.toSnapshot({1920 + 3840, 0, 400, 300}), (Rect{1920 + 3840, 0, 400, 300}));
}

TEST(RootSpaceMappingTests, AZeroScaleIsIgnored) {
    // A scale of 0 leaves the rect unscaled instead of dividing by it.
    const RootSpaceMapping mapping({{{0, 0, 100, 100}, 0}}, {0, 0});
    EXPECT_EQ(mapping.toSnapshot({10, 10, 20, 20}), (Rect{10, 10, 20, 20}));
}
