/*
 * Tests the display and workspace snapshot value types on a fixed desktop with two displays and
 * two windows. The display tests derive the effective notch rectangle from the frame and the band
 * between frame and visible frame, and check that equality tells an absent notch from a present
 * one. The workspace tests separate full equality, which also covers cursor position and capture
 * time, from hasSameTopology. A parameterised table probes hasSameTopology one mutated field at a
 * time, in both directions.
 */
#include "KestovarCore/WorkspaceSnapshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// Its visible frame starts 33 points below the frame top, which leaves a reserved top band; no
// notch is set.
DisplaySnapshot builtIn() {
    return {"37D8832A-2D66-02CA-B9F7-8F30A301B230",
            "Built-in Retina Display",
            {0, 0, 1512, 982},
            {0, 33, 1512, 949},
            2,
            true,
            std::nullopt};
}

// Placed to the right of the built-in display, with a 25-point band.
DisplaySnapshot external() {
    return {"2", "Studio Display", {1512, 0, 2560, 1440}, {1512, 25, 2560, 1415}, 2, false, std::nullopt};
}

WindowSnapshot window(std::uint32_t id, Rect frame) {
    return {id,
            100,
            "Editor",
            std::nullopt,
            frame,
            0,
            1,
            true,
            false,
            false,
            false,
            "AXWindow",
            "AXStandardWindow",
            WindowObservationSource::coreGraphics};
}

// The active window is a separate copy of window 7, so its focus flag is set on both copies to
// keep them equal.
WorkspaceSnapshot desktop() {
    WorkspaceSnapshot snapshot{{builtIn(), external()},
                               builtIn(),
                               {window(7, {0, 40, 800, 600}), window(9, {200, 100, 600, 400})},
                               window(7, {0, 40, 800, 600}),
                               "Editor",
                               true,
                               {400, 300},
                               Clock::TimePoint{1000s}};
    snapshot.windows[0].isFocused = true;
    snapshot.activeWindow->isFocused = true;
    return snapshot;
}

TEST(DisplaySnapshotTests, EffectiveNotchFollowsTheReservedTopBand) {
    const DisplaySnapshot display = builtIn();
    EXPECT_TRUE(display.reservesTopBand());
    // Centred and 180 wide: 1512 / 2 - 90 = 666; the height is the 33-point band.
    EXPECT_EQ(display.effectiveNotchFrame(), (Rect{666, 0, 180, 33}));
}

TEST(DisplaySnapshotTests, WithoutTopBandTheNotchIs32High) {
    DisplaySnapshot display = external();
    display.visibleFrame = display.frame;
    EXPECT_FALSE(display.reservesTopBand());
    // With no band the height falls back to 32, and x centres on this display: 1512 + 2560 / 2 -
    // 90.
    EXPECT_EQ(display.effectiveNotchFrame(), (Rect{1512 + 1280 - 90, 0, 180, 32}));
}

TEST(DisplaySnapshotTests, NarrowDisplayGetsABandAsWideAsItself) {
    const DisplaySnapshot display{"3", "Sidecar", {-150, 200, 150, 300}, {-150, 224, 150, 276}, 1, false, {}};
    // The display is narrower than 180, so the band takes its whole width from x -150, with the
    // band height 224 - 200 = 24.
    EXPECT_EQ(display.effectiveNotchFrame(), (Rect{-150, 200, 150, 24}));
}

TEST(DisplaySnapshotTests, RealNotchIsReturnedUnchanged) {
    DisplaySnapshot display = builtIn();
    display.notchFrame = Rect{661, 0, 190.5, 32};
    EXPECT_EQ(display.effectiveNotchFrame(), (Rect{661, 0, 190.5, 32}));
}

TEST(DisplaySnapshotTests, EqualityTellsAbsentFromPresentNotch) {
    DisplaySnapshot withNotch = builtIn();
    withNotch.notchFrame = Rect{661, 0, 190, 32};
    EXPECT_NE(builtIn(), withNotch);
    EXPECT_EQ(builtIn(), builtIn());
}

TEST(WindowObservationSourceTests, RawTextsAndDisplayNames) {
    EXPECT_EQ(fromRaw<WindowObservationSource>("accessibility"), WindowObservationSource::accessibility);
    // Raw texts match case-sensitively.
    EXPECT_EQ(fromRaw<WindowObservationSource>("CoreGraphics"), std::nullopt);
    EXPECT_EQ(rawValue(WindowObservationSource::coreGraphics), "coreGraphics");
    EXPECT_EQ(displayName(WindowObservationSource::coreGraphics), "Core Graphics");
    EXPECT_EQ(displayName(WindowObservationSource::accessibility), "Acessibilidade");
}

TEST(WorkspaceSnapshotTests, CursorAndCaptureTimeChangeEqualityButNotTopology) {
    WorkspaceSnapshot later = desktop();
    later.cursorLocation = {401, 300};
    later.capturedAt += 400ms;
    EXPECT_NE(desktop(), later);
    EXPECT_TRUE(desktop().hasSameTopology(later));
    EXPECT_EQ(desktop(), desktop());
}

// One table row: a name for the test and its printout, a mutation applied to a fresh desktop, and
// whether topology should survive that mutation.
struct TopologyChange {
    const char* name;
    std::function<void(WorkspaceSnapshot&)> change;
    bool sameTopology;

    friend void PrintTo(const TopologyChange& change, std::ostream* os) { *os << change.name; }
};

class TopologyTests : public testing::TestWithParam<TopologyChange> {};

TEST_P(TopologyTests, ComparesLayoutRelevantFields) {
    WorkspaceSnapshot changed = desktop();
    GetParam().change(changed);
    EXPECT_EQ(desktop().hasSameTopology(changed), GetParam().sameTopology);
    // Compared in both directions, so the check must be symmetric.
    EXPECT_EQ(changed.hasSameTopology(desktop()), GetParam().sameTopology);
}

// Of these rows, only renaming the active display and moving the cursor leave topology intact.
// Every other display or window change breaks it, down to a one-point move, an alpha value or the
// order of the windows. Row names become test-name suffixes, so they must stay valid GoogleTest
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Changes, TopologyTests,
    testing::Values(
        TopologyChange{"ActiveDisplayId", [](auto& s) { s.activeDisplay = external(); }, false},
        // Only the id of the active display counts.
        TopologyChange{"ActiveDisplayName", [](auto& s) { s.activeDisplay.name = "Renamed"; }, true},
        TopologyChange{"DisplayRenamed", [](auto& s) { s.displays[1].name = "Renamed"; }, false},
        TopologyChange{"VisibleFrameMoved", [](auto& s) { s.displays[0].visibleFrame.y = 34; }, false},
        TopologyChange{"ScaleChanged", [](auto& s) { s.displays[1].scale = 1; }, false},
        TopologyChange{"DisplayRemoved", [](auto& s) { s.displays.pop_back(); }, false},
        TopologyChange{"WindowMovedOnePoint", [](auto& s) { s.windows[1].frame.x += 1; }, false},
        TopologyChange{"WindowAlpha", [](auto& s) { s.windows[1].alpha = 0.5; }, false},
        TopologyChange{"WindowsReordered", [](auto& s) { std::swap(s.windows[0], s.windows[1]); }, false},
        TopologyChange{"WindowTitleAppears", [](auto& s) { s.windows[1].title = "README.md"; }, false},
        TopologyChange{"ActiveWindowGone", [](auto& s) { s.activeWindow.reset(); }, false},
        TopologyChange{"ActiveApplication", [](auto& s) { s.activeApplicationName = "Terminal"; }, false},
        TopologyChange{"AccessibilityAccess", [](auto& s) { s.hasAccessibilityAccess = false; }, false},
        TopologyChange{"CursorOnly",
                       [](auto& s) {
                           s.cursorLocation = {0, 0};
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two absent active windows count as the same, even when the capture times differ.
TEST(WorkspaceSnapshotTests, TwoAbsentActiveWindowsAgree) {
    WorkspaceSnapshot a = desktop();
    a.activeWindow.reset();
    WorkspaceSnapshot b = a;
    b.capturedAt += 2s;
    EXPECT_TRUE(a.hasSameTopology(b));
}

} // namespace
