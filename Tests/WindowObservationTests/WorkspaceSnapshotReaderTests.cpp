/*
 * Drives WorkspaceSnapshotReader over fake screens, window list, authorization, accessibility,
 * frontmost application and clock, and checks the snapshot it assembles. The reader flips toolkit
 * screen geometry into the window list's space. When trusted, it takes the frontmost application's
 * focused window from accessibility and gives it the id of the nearest list window of the same
 * process. It then puts that window first; otherwise it falls back to the list. Each test adjusts
 * the fakes and calls read(), which builds a fresh reader, so the fixture's desktop applies unless
 * a test overrides it.
 */
#include "WindowObservation/WorkspaceSnapshotReader.h"

#include "AccessibilityObservation/FakeAccessibilityAuthorization.h"
#include "AccessibilityObservation/FakeAccessibilitySource.h"
#include "KestovarCore/ManualClock.h"
#include "ScreenTopology/FakeScreenSource.h"
#include "WindowObservation/FakeFrontmostApplicationSource.h"
#include "WindowObservation/FakeWindowListSource.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr std::int32_t kOwnPID = 100;
constexpr std::int32_t kEditorPID = 200;
constexpr std::int32_t kBrowserPID = 300;

WindowListEntry listEntry(std::int64_t number, std::int32_t pid, std::string owner, Rect bounds) {
    return WindowListEntry{.number = number,
                           .ownerPID = pid,
                           .ownerName = std::move(owner),
                           .layer = 0,
                           .bounds = bounds,
                           .alpha = 0.9,
                           .isOnScreen = true};
}

class WorkspaceSnapshotReaderTests : public testing::Test {
protected:
    // The converter flips around the main display height 982: y' = 982 - y - height. For example,
    // HDMI-1 at y -98 with height 1080 becomes y 0, as the first test checks.
    WorkspaceSnapshotReaderTests() {
        // Toolkit space: a 1512x982 main display with a 33-point top bar and a
        // 1920x1080 display to its right.
        m_screens.setMainDisplayHeight(982);
        // eDP-1's visible frame {0, 0, 1512, 949} flips to {0, 33, 1512, 949}, putting the bar at
        // the top. HDMI-1's {1512, -98, 1920, 1055} flips to {1512, 25, 1920, 1055}.
        m_screens.setScreens({
            ScreenEntry{.name = "eDP-1",
                        .manufacturer = "",
                        .model = "",
                        .serialNumber = "",
                        .frame = {0, 0, 1512, 982},
                        .visibleFrame = {0, 0, 1512, 949},
                        .scale = 2,
                        .isPrimary = true},
            ScreenEntry{.name = "HDMI-1",
                        .manufacturer = "",
                        .model = "",
                        .serialNumber = "",
                        .frame = {1512, -98, 1920, 1080},
                        .visibleFrame = {1512, -98, 1920, 1055},
                        .scale = 1,
                        .isPrimary = false},
        });
        // Flips to {100, 82}, the cursor location the first test expects.
        m_screens.setMouseLocation({100, 900}); // on eDP-1
        // Entries run front to back and are already in the converted space. Windows 11 and 13
        // belong to the editor process, and 12 belongs to the browser on HDMI-1.
        m_windows.setEntries(std::vector{
            listEntry(11, kEditorPID, "Code", {100, 100, 800, 600}),
            listEntry(12, kBrowserPID, "Firefox", {1600, 40, 1000, 800}),
            listEntry(13, kEditorPID, "Code", {200, 200, 400, 300}),
        });
        // capturedAt is taken from this clock.
        m_clock.set(Clock::TimePoint{} + 1000s);
    }

    // Building the reader here means anything a test sets on the fakes before calling read() is
    // seen. The detector uses 8 points of tolerance and 98 % coverage.
    std::optional<WorkspaceSnapshot> read() {
        return WorkspaceSnapshotReader(ScreenReader(m_screens, CoordinateConverter::forScreens(m_screens)),
                                       CoreGraphicsWindowReader(m_windows), m_authorization,
                                       AccessibilityWindowReader(m_accessibility, 0.2f),
                                       WindowFullscreenDetector{.edgeTolerance = 8, .minimumCoverage = 0.98},
                                       m_applications, m_clock)
            .read();
    }

    // Reduces a snapshot to its window ids in order, for ordering checks.
    static std::vector<std::uint32_t> ids(const WorkspaceSnapshot& snapshot) {
        std::vector<std::uint32_t> result;
        for (const auto& w : snapshot.windows) {
            result.push_back(w.id);
        }
        return result;
    }

    FakeScreenSource m_screens;
    FakeWindowListSource m_windows;
    FakeAccessibilityAuthorization m_authorization;
    FakeAccessibilitySource m_accessibility;
    // List windows of the PID given here are left out of snapshots, as the own-window test shows.
    FakeFrontmostApplicationSource m_applications{kOwnPID};
    ManualClock m_clock;
};

// The origin {190, 205} lies 10 and 5 points from window 13's {200, 200} but 90 and 105 from
// window 11's {100, 100}. isFullScreen is empty, so geometry decides.
const AccessibilityWindowAttributes kFocusedEditor{.position = Point{190, 205},
                                                   .size = Size{400, 300},
                                                   .title = "main.cpp",
                                                   .isMinimized = false,
                                                   .isFullScreen = std::nullopt,
                                                   .role = "_NET_WM_WINDOW_TYPE_NORMAL",
                                                   .subrole = "editor"};

} // namespace

// Title, frame, role and subrole come from accessibility, while id, layer and alpha come from
// window 13. The result replaces 13 and moves to the front.
TEST_F(WorkspaceSnapshotReaderTests, TheFocusedWindowTakesTheClosestListWindowsIdentity) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    m_accessibility.setFocusedWindow(kEditorPID, kFocusedEditor);

    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    const WindowSnapshot expected{
        .id = 13,
        .ownerPID = kEditorPID,
        .ownerName = "Code",
        .title = "main.cpp",
        .frame = {190, 205, 400, 300},
        .layer = 0,
        .alpha = 0.9,
        .isOnScreen = true,
        .isFocused = true,
        .isMinimized = false,
        .isFullScreen = false,
        .role = "_NET_WM_WINDOW_TYPE_NORMAL",
        .subrole = "editor",
        .observationSource = WindowObservationSource::accessibility,
    };
    EXPECT_EQ(snapshot->activeWindow, expected);
    EXPECT_EQ(ids(*snapshot), (std::vector<std::uint32_t>{13, 11, 12}));
    EXPECT_EQ(snapshot->windows.front(), expected);
    EXPECT_EQ(snapshot->activeDisplay.id, "eDP-1");
    EXPECT_EQ(snapshot->activeApplicationName, "Code");
    EXPECT_TRUE(snapshot->hasAccessibilityAccess);
    EXPECT_EQ(snapshot->cursorLocation, (Point{100, 82}));
    EXPECT_EQ(snapshot->capturedAt, Clock::TimePoint{} + 1000s);
    ASSERT_EQ(snapshot->displays.size(), 2u);
    EXPECT_EQ(snapshot->displays[1].frame, (Rect{1512, 0, 1920, 1080}));
}

// Both list windows are 10 points from {10, 0}. The tie goes to 21, which comes first in the
// front-to-back list.
TEST_F(WorkspaceSnapshotReaderTests, OnEqualDistancesTheFrontmostListWindowWins) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    m_windows.setEntries(std::vector{listEntry(21, kEditorPID, "Code", {0, 0, 400, 300}),
                                     listEntry(22, kEditorPID, "Code", {20, 0, 400, 300})});
    auto focused = kFocusedEditor;
    focused.position = Point{10, 0};
    m_accessibility.setFocusedWindow(kEditorPID, focused);
    EXPECT_EQ(read()->activeWindow->id, 21u);
}

// PID 400 owns no list window, so nothing matches. The window gets id 0, layer 0, alpha 1 and a
// placeholder owner name, and it goes before an untouched list. With no name from the frontmost
// application, the active application name is a placeholder too.
TEST_F(WorkspaceSnapshotReaderTests, AnUnmatchedFocusedWindowGetsIdZeroAndReplacesNothing) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{400, std::nullopt});
    m_accessibility.setFocusedWindow(400, AccessibilityWindowAttributes{.position = Point{10, 10},
                                                                        .size = Size{50, 40},
                                                                        .title = std::nullopt,
                                                                        .isMinimized = std::nullopt,
                                                                        .isFullScreen = std::nullopt,
                                                                        .role = std::nullopt,
                                                                        .subrole = std::nullopt});
    const auto snapshot = read();
    ASSERT_TRUE(snapshot->activeWindow);
    EXPECT_EQ(snapshot->activeWindow->id, 0u);
    EXPECT_EQ(snapshot->activeWindow->layer, 0);
    EXPECT_EQ(snapshot->activeWindow->alpha, 1);
    EXPECT_EQ(snapshot->activeWindow->ownerName, "Aplicativo ativo");
    EXPECT_EQ(snapshot->activeApplicationName, "Nenhum app ativo");
    EXPECT_EQ(ids(*snapshot), (std::vector<std::uint32_t>{0, 11, 12, 13}));
}

// The own process's window 31 is dropped even though its frame would match, so the focused window
// keeps id 0.
TEST_F(WorkspaceSnapshotReaderTests, OurOwnFocusedWindowComesFirstWithIdZero) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kOwnPID, "Kestovar"});
    m_windows.setEntries(std::vector{listEntry(31, kOwnPID, "Kestovar", {100, 100, 800, 600}),
                                     listEntry(11, kEditorPID, "Code", {100, 100, 800, 600})});
    m_accessibility.setFocusedWindow(kOwnPID, kFocusedEditor);
    const auto snapshot = read();
    EXPECT_EQ(ids(*snapshot), (std::vector<std::uint32_t>{0, 11}));
    EXPECT_EQ(snapshot->activeWindow->ownerPID, kOwnPID);
}

// Without trust, the frontmost application's first list window, 11, is marked focused. It has no
// title because only accessibility supplies one.
TEST_F(WorkspaceSnapshotReaderTests, WithoutTrustTheListsWindowIsFocusedAndMovedFirst) {
    m_authorization.setTrusted(false);
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    m_accessibility.setFocusedWindow(kEditorPID, kFocusedEditor); // never asked
    const auto snapshot = read();
    ASSERT_TRUE(snapshot->activeWindow);
    EXPECT_EQ(snapshot->activeWindow->id, 11u);
    EXPECT_TRUE(snapshot->activeWindow->isFocused);
    EXPECT_EQ(snapshot->activeWindow->observationSource, WindowObservationSource::coreGraphics);
    EXPECT_EQ(snapshot->activeWindow->title, std::nullopt);
    EXPECT_EQ(ids(*snapshot), (std::vector<std::uint32_t>{11, 12, 13}));
    EXPECT_FALSE(snapshot->hasAccessibilityAccess);
}

// Authorization stays at its default. The list frame equals HDMI-1's converted frame exactly, so
// geometry says full screen, and the active display follows the window rather than the pointer on
// eDP-1.
TEST_F(WorkspaceSnapshotReaderTests, WithoutTheFlagGeometryDecidesFullScreen) {
    m_applications.setFrontmostApplication(FrontmostApplication{kBrowserPID, "Firefox"});
    m_windows.setEntries(std::vector{listEntry(12, kBrowserPID, "Firefox", {1512, 0, 1920, 1080})});
    const auto snapshot = read();
    EXPECT_TRUE(snapshot->activeWindow->isFullScreen);
    EXPECT_EQ(snapshot->activeDisplay.id, "HDMI-1");
}

// The frame alone would cover HDMI-1, but the false flag wins.
TEST_F(WorkspaceSnapshotReaderTests, TheFlagDecidesFullScreenWhenTheWindowTellsIt) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kBrowserPID, "Firefox"});
    auto focused = kFocusedEditor;
    focused.position = Point{1512, 0};
    focused.size = Size{1920, 1080};
    focused.isFullScreen = false;
    m_accessibility.setFocusedWindow(kBrowserPID, focused);
    EXPECT_FALSE(read()->activeWindow->isFullScreen);
}

// A zero-sized focused window counts as a failed read.
TEST_F(WorkspaceSnapshotReaderTests, AFailedFocusedReadFallsBackToTheList) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    auto zero = kFocusedEditor;
    zero.size = Size{0, 0};
    m_accessibility.setFocusedWindow(kEditorPID, zero);
    const auto snapshot = read();
    EXPECT_EQ(snapshot->activeWindow->id, 11u);
    EXPECT_EQ(snapshot->activeWindow->observationSource, WindowObservationSource::coreGraphics);
}

// Even minimised, the frame at x 1600 lies on HDMI-1 and picks it over the pointer's display. The
// window is reported as off screen.
TEST_F(WorkspaceSnapshotReaderTests, AMinimisedFocusedWindowStillChoosesTheDisplay) {
    m_authorization.setTrusted(true);
    m_applications.setFrontmostApplication(FrontmostApplication{kBrowserPID, "Firefox"});
    auto minimised = kFocusedEditor;
    minimised.position = Point{1600, 100};
    minimised.isMinimized = true;
    m_accessibility.setFocusedWindow(kBrowserPID, minimised);
    const auto snapshot = read();
    EXPECT_FALSE(snapshot->activeWindow->isOnScreen);
    EXPECT_TRUE(snapshot->activeWindow->isMinimized);
    EXPECT_EQ(snapshot->activeDisplay.id, "HDMI-1");
}

// No frontmost application is set, so the list keeps its order and the display comes from the
// pointer.
TEST_F(WorkspaceSnapshotReaderTests, NoFrontmostApplicationGivesNoActiveWindow) {
    m_authorization.setTrusted(true);
    const auto snapshot = read();
    EXPECT_FALSE(snapshot->activeWindow);
    EXPECT_EQ(ids(*snapshot), (std::vector<std::uint32_t>{11, 12, 13}));
    EXPECT_EQ(snapshot->activeApplicationName, "Nenhum app ativo");
    EXPECT_EQ(snapshot->activeDisplay.id, "eDP-1"); // under the pointer
}

// A missing window list still yields a snapshot, just without windows. A frontmost application
// alone makes no active window.
TEST_F(WorkspaceSnapshotReaderTests, NoWindowListGivesNoWindows) {
    m_windows.setEntries(std::nullopt);
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    const auto snapshot = read();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->windows.empty());
    EXPECT_FALSE(snapshot->activeWindow);
}

// Without any screen, the reader returns no snapshot at all.
TEST_F(WorkspaceSnapshotReaderTests, NoScreenGivesNoSnapshot) {
    m_screens.setScreens({});
    m_applications.setFrontmostApplication(FrontmostApplication{kEditorPID, "Code"});
    EXPECT_FALSE(read());
}

// The fake becomes trusted only through a prompt. Access is false before the request, the request
// prompts once and returns true, and later checks see access.
TEST_F(WorkspaceSnapshotReaderTests, AsksAndRequestsTrust) {
    WorkspaceSnapshotReader reader(ScreenReader(m_screens, CoordinateConverter(982)),
                                   CoreGraphicsWindowReader(m_windows), m_authorization,
                                   AccessibilityWindowReader(m_accessibility, 0.2f),
                                   WindowFullscreenDetector{}, m_applications, m_clock);
    m_authorization.setTrustedAfterPrompt(true);
    EXPECT_FALSE(reader.hasAccessibilityAccess());
    EXPECT_TRUE(reader.requestAccessibilityAccess());
    EXPECT_EQ(m_authorization.requests(), 1);
    EXPECT_TRUE(reader.hasAccessibilityAccess());
}
