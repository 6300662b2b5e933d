/*
 * Checks how ActiveDisplaySelector picks a display. The display sharing the largest area with the
 * active window wins, and ties go to the display listed first. With no window, or no overlap, the
 * display containing the pointer wins; its left and top edges count as inside, the right edge does
 * not. If the pointer is outside every display, the main display is chosen, then the first one
 * listed. An empty list gives nothing.
 */
#include "ScreenTopology/ActiveDisplaySelector.h"

#include <gtest/gtest.h>

namespace {

// Visible frame equals frame, scale is 1 and there is no notch, so only frame and isMain affect
// selection.
DisplaySnapshot display(std::string id, Rect frame, bool isMain = false) {
    return DisplaySnapshot{.id = std::move(id),
                           .name = "",
                           .frame = frame,
                           .visibleFrame = frame,
                           .scale = 1,
                           .isMain = isMain,
                           .notchFrame = std::nullopt};
}

WindowSnapshot window(Rect frame) {
    WindowSnapshot w;
    w.frame = frame;
    return w;
}

// Reduces the selected snapshot to its id, or nullopt when nothing was chosen.
std::optional<std::string> selectedID(const std::vector<DisplaySnapshot>& displays,
                                      const std::optional<WindowSnapshot>& activeWindow, Point cursor) {
    auto selected = ActiveDisplaySelector::select(displays, activeWindow, cursor);
    return selected ? std::optional(selected->id) : std::nullopt;
}

// Secondary display "B" left of main "A"; both 1000x800.
const std::vector<DisplaySnapshot> kPair{display("A", {0, 0, 1000, 800}, true),
                                         display("B", {-1000, 0, 1000, 800})};

} // namespace

TEST(ActiveDisplaySelectorTests, TheLargerShareOfTheActiveWindowWins) {
    // Rects are {x, y, width, height}. The first window spans x −700 to 100: 700 on B, 100 on A,
    // so B wins although the pointer is on A. The second splits 100 on B and 700 on A.
    EXPECT_EQ(selectedID(kPair, window({-700, 100, 800, 400}), {500, 500}), "B");
    EXPECT_EQ(selectedID(kPair, window({-100, 100, 800, 400}), {-500, 500}), "A");
}

TEST(ActiveDisplaySelectorTests, EqualSharesGoToTheDisplayListedFirst) {
    // The window spans −200 to 200, 200 on each display. The tie goes to whichever display is
    // listed first, and the pointer sits on the other one each time to show it does not decide.
    EXPECT_EQ(selectedID(kPair, window({-200, 100, 400, 400}), {-500, 500}), "A");
    const std::vector<DisplaySnapshot> reversed{kPair[1], kPair[0]};
    EXPECT_EQ(selectedID(reversed, window({-200, 100, 400, 400}), {500, 500}), "B");
}

TEST(ActiveDisplaySelectorTests, AWindowOutsideEveryDisplayFallsToThePointer) {
    // x 5000 overlaps nothing, so the pointer at −500 picks B.
    EXPECT_EQ(selectedID(kPair, window({5000, 0, 400, 400}), {-500, 500}), "B");
    // Touching an edge shares no area.
    EXPECT_EQ(selectedID(kPair, window({1000, 0, 400, 400}), {-500, 500}), "B");
}

TEST(ActiveDisplaySelectorTests, ThePointerOnALeftOrTopEdgeIsInside) {
    // (−1000, 0) is exactly B's top-left corner.
    EXPECT_EQ(selectedID(kPair, std::nullopt, {-1000, 0}), "B");
}

TEST(ActiveDisplaySelectorTests, ThePointerOnTheRightEdgeFallsToTheMainDisplay) {
    const std::vector<DisplaySnapshot> displays{display("B", {-1000, 0, 1000, 800}),
                                                display("A", {0, 0, 1000, 800}, true)};
    // x 1000 is A's right edge (0 + 1000), and B ends at 0. No display contains the pointer, so
    // the main display A wins although it is listed second.
    EXPECT_EQ(selectedID(displays, std::nullopt, {1000, 10}), "A");
}

TEST(ActiveDisplaySelectorTests, WithoutAMainDisplayTheFirstOneIsTaken) {
    const std::vector<DisplaySnapshot> displays{display("B", {-1000, 0, 1000, 800}),
                                                display("C", {0, 0, 10, 10})};
    // Neither display is main and the pointer is outside both, so the first listed, B, is taken.
    EXPECT_EQ(selectedID(displays, std::nullopt, {5000, 5000}), "B");
}

TEST(ActiveDisplaySelectorTests, NoDisplaysGiveNothing) {
    EXPECT_EQ(selectedID({}, window({0, 0, 10, 10}), {0, 0}), std::nullopt);
}
