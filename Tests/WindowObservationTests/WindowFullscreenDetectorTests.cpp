/*
 * Table-driven checks of WindowFullscreenDetector::isFullScreen, which takes a window frame, the
 * displays and the window's optional full-screen flag. The cases expect a present flag to decide
 * outright. Without the flag, the frame must lie within the edge tolerance of a display's edges
 * and cover at least the minimum share of it. That display must also have a visible frame smaller
 * than its frame. A separate test widens the tolerance to show that coverage is checked on its
 * own.
 */
#include "WindowObservation/WindowFullscreenDetector.h"

#include <gtest/gtest.h>

namespace {

// Only the frame and visible frame vary between test displays, so the cases differ in geometry
// alone.
DisplaySnapshot display(Rect frame, Rect visibleFrame) {
    return DisplaySnapshot{.id = "1",
                           .name = "",
                           .frame = frame,
                           .visibleFrame = visibleFrame,
                           .scale = 2,
                           .isMain = true,
                           .notchFrame = std::nullopt};
}

// kLaptop's visible frame loses a 33-point top bar, kNoBars keeps the whole frame, and kRight
// starts at x 1512, to the right of kLaptop, with a 25-point bar.
const DisplaySnapshot kLaptop = display({0, 0, 1512, 982}, {0, 33, 1512, 949});
const DisplaySnapshot kNoBars = display({0, 0, 1512, 982}, {0, 0, 1512, 982});
const DisplaySnapshot kRight = display({1512, 0, 1920, 1080}, {1512, 25, 1920, 1055});

struct DetectorCase {
    const char* name;
    Rect frame;
    std::vector<DisplaySnapshot> displays;
    std::optional<bool> flag;
    bool fullScreen;
};

// Edge example: {8, 4, 1496, 982} ends at x 1504 and y 986, so every edge is at most 8 off. It
// covers 1496x978 of 1512x982, about 98.5 %, so it counts. {9, 0, 1503, 982} misses the left edge
// by 9 and does not.
const DetectorCase kCases[] = {
    {"ExactlyCoversADisplayWithBars", {0, 0, 1512, 982}, {kLaptop}, std::nullopt, true},
    {"DisplayWithoutBarsIsNeverMatched", {0, 0, 1512, 982}, {kNoBars}, std::nullopt, false},
    {"FlagTrueOverridesGeometry", {0, 0, 1512, 982}, {kNoBars}, true, true},
    {"FlagFalseOverridesGeometry", {0, 0, 1512, 982}, {kLaptop}, false, false},
    {"FlagTrueWithoutDisplays", {0, 0, 10, 10}, {}, true, true},
    {"EdgesWithinEightPoints", {8, 4, 1496, 982}, {kLaptop}, std::nullopt, true},
    {"LeftEdgeNinePointsOff", {9, 0, 1503, 982}, {kLaptop}, std::nullopt, false},
    {"BottomStripOfTenPoints", {0, 0, 1512, 972}, {kLaptop}, std::nullopt, false},
    {"OverhangStillCovers", {-4, -4, 1520, 990}, {kLaptop}, std::nullopt, true},
    {"SecondDisplayMatches", {1512, 0, 1920, 1080}, {kLaptop, kRight}, std::nullopt, true},
    {"Maximised", {0, 33, 1512, 949}, {kLaptop}, std::nullopt, false},
    {"NoDisplays", {0, 0, 1512, 982}, {}, std::nullopt, false},
    {"OutsideEveryDisplay", {5000, 0, 1512, 982}, {kLaptop}, std::nullopt, false},
};

class WindowFullscreenDetectorTests : public testing::TestWithParam<DetectorCase> {};

} // namespace

TEST_P(WindowFullscreenDetectorTests, DecidesFullScreen) {
    const WindowFullscreenDetector detector{.edgeTolerance = 8, .minimumCoverage = 0.98};
    const auto& c = GetParam();
    EXPECT_EQ(detector.isFullScreen(c.frame, c.displays, c.flag), c.fullScreen);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFullscreenDetectorTests, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowFullscreenDetectorCoverageTests, EdgesAloneAreNotEnoughWithoutCoverage) {
    // Edges within 50 points, but the window misses more than 2 % of the display.
    const WindowFullscreenDetector detector{.edgeTolerance = 50, .minimumCoverage = 0.98};
    // The window covers 1432x902 of 1512x982, about 87 %, while each edge lies within 40 points.
    EXPECT_FALSE(detector.isFullScreen({40, 40, 1432, 902}, {kLaptop}, std::nullopt));
}
