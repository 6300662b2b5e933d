/*
 * Runs the real EWMH and Qt sources with no X display. Without a QGuiApplication, Qt yields no X
 * connection and no screens. Under the offscreen platform there are screens but still no X
 * connection, so every X-backed source gets a null connection. The reader is still expected to
 * return a snapshot with displays but no windows, no access and no active application.
 */
#include "AccessibilityObservation/EwmhAccessibilityAuthorization.h"
#include "AccessibilityObservation/EwmhAccessibilitySource.h"
#include "KestovarCore/ManualClock.h"
#include "ScreenTopology/QtScreenSource.h"
#include "ScreenTopology/X11Connection.h"
#include "WindowObservation/EwmhFrontmostApplicationSource.h"
#include "WindowObservation/EwmhWindowListSource.h"
#include "WindowObservation/WorkspaceSnapshotReader.h"

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

TEST(WorkspaceSnapshotReaderWithoutXTests, NoApplicationObjectMeansNoXConnectionAndNoScreens) {
    EXPECT_FALSE(X11Connection::fromQtApplication());
    QtScreenSource screens;
    EXPECT_TRUE(screens.screens().empty());
    EXPECT_EQ(screens.mainDisplayHeight(), 0);
    EXPECT_EQ(screens.mouseLocation(), (Point{}));
}

// Offscreen stands for any session without an X display (Wayland too).
TEST(WorkspaceSnapshotReaderWithoutXTests, ReadsScreensButNoWindowsAndIsNotTrusted) {
    // Set before the application object exists, because Qt picks its platform plugin when the
    // object is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "WindowObservationTests";
    char* argv[] = {name, nullptr};
    // argc and argv are declared first because QGuiApplication keeps referring to them while it
    // lives.
    QGuiApplication app(argc, argv);

    const auto x11 = X11Connection::fromQtApplication();
    EXPECT_FALSE(x11);
    QtScreenSource screens;
    // The lambda holds screens by reference; screens outlives every source built below in this
    // scope.
    const auto rootSpace = [&screens] { return screens.rootSpace(); };
    EwmhWindowListSource windows(x11.get(), rootSpace);
    EwmhAccessibilityAuthorization authorization(x11.get());
    EwmhAccessibilitySource accessibility(x11.get(), rootSpace);
    EwmhFrontmostApplicationSource applications(x11.get());
    ManualClock clock;
    WorkspaceSnapshotReader reader(ScreenReader(screens, CoordinateConverter::forScreens(screens)),
                                   CoreGraphicsWindowReader(windows), authorization,
                                   AccessibilityWindowReader(accessibility, 0.2f), WindowFullscreenDetector{},
                                   applications, clock);

    EXPECT_FALSE(windows.windowList());
    EXPECT_FALSE(applications.frontmostApplication());
    // With no connection, access cannot be granted even on request.
    EXPECT_FALSE(reader.requestAccessibilityAccess());
    const auto snapshot = reader.read();
    ASSERT_TRUE(snapshot);
    ASSERT_FALSE(snapshot->displays.empty());
    EXPECT_TRUE(snapshot->displays.front().isMain);
    EXPECT_EQ(snapshot->displays.front().frame.origin(), (Point{0, 0}));
    EXPECT_TRUE(snapshot->windows.empty());
    EXPECT_FALSE(snapshot->activeWindow);
    EXPECT_FALSE(snapshot->hasAccessibilityAccess);
    EXPECT_EQ(snapshot->activeApplicationName, "Nenhum app ativo");
}
