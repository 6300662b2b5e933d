/*
 * Tests the conversion of one X11 client window into accessibility attributes. The frame is moved
 * from root space by a mapping, the EWMH window type becomes the role, the window role becomes the
 * subrole, and the hidden and full-screen states become the flags. It also checks that a source
 * and an authorization without an X display read nothing and grant nothing.
 */
#include "AccessibilityObservation/EwmhAccessibilitySource.h"

#include "AccessibilityObservation/EwmhAccessibilityAuthorization.h"

#include <gtest/gtest.h>

TEST(EwmhAccessibilitySourceTests, TurnsAClientIntoAttributes) {
    X11ClientWindow client;
    client.window = 5;
    client.name = "Inbox";
    client.windowRole = "browser";
    client.windowType = EwmhWindowType::dialog;
    client.frame = Rect{1300, 40, 600, 400};
    client.states = EwmhWindowStates{.fullScreen = true, .hidden = true};
    // With the mapping's origin at {1280, 0}, the client's root x of 1300 becomes 1300 - 1280 =
    // 20, and y 40 is unchanged.
    const RootSpaceMapping secondaryLeft({{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1920, 1080}, 1}}, {1280, 0});
    EXPECT_EQ(EwmhAccessibilitySource::attributes(client, secondaryLeft),
              (AccessibilityWindowAttributes{.position = Point{20, 40},
                                             .size = Size{600, 400},
                                             .title = "Inbox",
                                             .isMinimized = true,
                                             .isFullScreen = true,
                                             .role = "_NET_WM_WINDOW_TYPE_DIALOG",
                                             .subrole = "browser"}));
}

TEST(EwmhAccessibilitySourceTests, WithoutStatesTheFlagsStayAbsent) {
    X11ClientWindow client;
    // A default client has no frame and no states, so position and both flags come out as nullopt,
    // not as false or zero.
    const auto attributes = EwmhAccessibilitySource::attributes(client, {});
    EXPECT_EQ(attributes.isMinimized, std::nullopt);
    EXPECT_EQ(attributes.isFullScreen, std::nullopt);
    EXPECT_EQ(attributes.position, std::nullopt);
}

TEST(EwmhAccessibilitySourceTests, WithoutAnXDisplayNothingIsReadAndNothingIsTrusted) {
    // A null display: lookups for any pid give nothing, and the authorization neither reports
    // trust nor obtains it.
    EwmhAccessibilitySource source(nullptr, [] { return RootSpaceMapping(); });
    EXPECT_FALSE(source.focusedWindow(1));
    EXPECT_FALSE(source.mainWindow(1));
    EwmhAccessibilityAuthorization authorization(nullptr);
    EXPECT_FALSE(authorization.isTrusted());
    EXPECT_FALSE(authorization.requestAccess());
}
