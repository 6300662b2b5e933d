/*
 * Tests the reader that turns a fake accessibility source's window attributes into a snapshot for
 * one process id. The reader prefers the focused window over the main window. An absent minimized
 * flag reads as false, while an absent full-screen flag stays absent. A window with no position,
 * no size or zero area gives nothing. Each test fills the fixture's fake source first, then calls
 * read(), which builds a fresh reader over that source.
 */
#include "AccessibilityObservation/AccessibilityWindowReader.h"

#include "AccessibilityObservation/FakeAccessibilitySource.h"

#include <gtest/gtest.h>

namespace {

// Fixed title and role, with both state flags absent, so each test sets only the fields it checks.
AccessibilityWindowAttributes window(Point position, Size size) {
    return AccessibilityWindowAttributes{.position = position,
                                         .size = size,
                                         .title = "notes.md",
                                         .isMinimized = std::nullopt,
                                         .isFullScreen = std::nullopt,
                                         .role = "_NET_WM_WINDOW_TYPE_NORMAL",
                                         .subrole = std::nullopt};
}

class AccessibilityWindowReaderTests : public testing::Test {
protected:
    // A new reader on every call, so nothing carries over between reads of the same source.
    std::optional<AccessibilityWindowSnapshot> read(std::int32_t pid = 42) {
        return AccessibilityWindowReader(m_source, 0.2f).readFocusedWindow(pid);
    }
    FakeAccessibilitySource m_source;
};

} // namespace

TEST_F(AccessibilityWindowReaderTests, ReadsTheFocusedWindow) {
    auto focused = window({10, 20}, {800, 600});
    focused.isMinimized = true;
    focused.isFullScreen = false;
    m_source.setFocusedWindow(42, focused);
    // A main window is also registered, so the expected frame shows that the focused window wins
    // over it.
    m_source.setMainWindow(42, window({0, 0}, {100, 100}));
    EXPECT_EQ(read(), (AccessibilityWindowSnapshot{.title = "notes.md",
                                                   .frame = {10, 20, 800, 600},
                                                   .isMinimized = true,
                                                   .isFullScreen = false,
                                                   .role = "_NET_WM_WINDOW_TYPE_NORMAL",
                                                   .subrole = std::nullopt}));
}

TEST_F(AccessibilityWindowReaderTests, FallsBackToTheMainWindow) {
    m_source.setMainWindow(42, window({5, 5}, {300, 200}));
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->frame, (Rect{5, 5, 300, 200}));
    // Absent minimized becomes false in the snapshot, but absent full-screen is passed through as
    // nullopt.
    EXPECT_FALSE(snapshot->isMinimized);
    EXPECT_EQ(snapshot->isFullScreen, std::nullopt);
}

TEST_F(AccessibilityWindowReaderTests, AWindowWithoutAreaOrGeometryGivesNothing) {
    // Zero width and height; pid 2 below has width but zero height, and both count as no area.
    m_source.setFocusedWindow(1, window({0, 0}, {0, 0}));
    m_source.setFocusedWindow(2, window({0, 0}, {100, 0}));
    auto noPosition = window({0, 0}, {100, 100});
    noPosition.position.reset();
    m_source.setFocusedWindow(3, noPosition);
    auto noSize = window({0, 0}, {100, 100});
    noSize.size.reset();
    m_source.setFocusedWindow(4, noSize);
    for (std::int32_t pid : {1, 2, 3, 4}) {
        EXPECT_FALSE(read(pid)) << pid;
    }
    // A pid with no focused or main window at all also gives nothing.
    EXPECT_FALSE(read(99));
}
