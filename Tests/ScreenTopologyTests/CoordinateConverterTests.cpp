/*
 * Checks the flip between toolkit space, whose y grows upward from the main display's bottom, and
 * Quartz space, whose y grows downward from its top. A rect's new y is height − y − rect height,
 * and a point's is height − y, so applying the same formula again converts back.
 */
#include "ScreenTopology/CoordinateConverter.h"

#include "ScreenTopology/FakeScreenSource.h"

#include <gtest/gtest.h>

TEST(CoordinateConverterTests, FlipsAroundTheMainDisplayHeightBothWays) {
    const CoordinateConverter converter(982);
    // 982 − 900 − 50 = 32, and 982 − 32 − 50 = 900 on the way back.
    EXPECT_EQ(converter.toQuartz({100, 900, 300, 50}), (Rect{100, 32, 300, 50}));
    EXPECT_EQ(converter.toAppKit({100, 32, 300, 50}), (Rect{100, 900, 300, 50}));
}

TEST(CoordinateConverterTests, StandardisesANegativeSize) {
    const CoordinateConverter converter(982);
    // Width −20 at x 10 becomes x −10 with width 20 before flipping; y becomes 982 − 10 − 5 = 967.
    EXPECT_EQ(converter.toQuartz({10, 10, -20, 5}), (Rect{-10, 982 - 15, 20, 5}));
}

TEST(CoordinateConverterTests, FlipsPoints) {
    const CoordinateConverter converter(982);
    EXPECT_EQ(converter.pointToQuartz({5, 0}), (Point{5, 982}));
    EXPECT_EQ(converter.pointToQuartz({5, 982}), (Point{5, 0}));
}

// forScreens asks the source for the height at each conversion, so a changed main display height
// applies without rebuilding the converter.
TEST(CoordinateConverterTests, AsksTheScreensForTheHeightOnEveryFlip) {
    FakeScreenSource screens;
    screens.setMainDisplayHeight(982);
    const auto converter = CoordinateConverter::forScreens(screens);
    EXPECT_EQ(converter.pointToQuartz({0, 0}).y, 982);
    screens.setMainDisplayHeight(1080);
    EXPECT_EQ(converter.pointToQuartz({0, 0}).y, 1080);
}

TEST(CoordinateConverterTests, ADisplayAboveTheMainOneHasANegativeTop) {
    // 982 − 982 − 1080 = −1080: the display above the main one lies at negative Quartz y.
    const CoordinateConverter converter(982);
    // Toolkit space: the secondary display sits right on top of the main one.
    EXPECT_EQ(converter.toQuartz({0, 982, 1920, 1080}), (Rect{0, -1080, 1920, 1080}));
}
