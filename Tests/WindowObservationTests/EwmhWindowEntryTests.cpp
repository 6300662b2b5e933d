/*
 * Checks that EwmhWindowEntry turns an X11 client window's properties into a WindowListEntry.
 * layer picks a level from the EWMH window type and states, and entry maps the frame through a
 * RootSpaceMapping, names the owner from WM_CLASS and derives on-screen visibility. entries
 * applies entry over a list and leaves out desktop windows.
 */
#include "WindowObservation/EwmhWindowEntry.h"

#include <gtest/gtest.h>

namespace {

// A fully populated, viewable client window. Each test copies it and changes one property.
X11ClientWindow client() {
    X11ClientWindow c;
    c.window = 0x400007;
    c.pid = 4242;
    c.wmClassName = "navigator";
    c.wmClassClass = "Firefox";
    c.frame = Rect{100, 50, 800, 600};
    c.isViewable = true;
    return c;
}

struct LayerCase {
    const char* name;
    std::optional<EwmhWindowType> type;
    std::optional<EwmhWindowStates> states;
    std::int64_t layer;
};

// The type outranks the states: a dock marked above stays on the dock layer. Full screen does not
// raise a normal window. A window with no type still moves by its states.
const LayerCase kLayers[] = {
    {"NoType", std::nullopt, std::nullopt, EwmhWindowEntry::kNormalLayer},
    {"Normal", EwmhWindowType::normal, EwmhWindowStates{}, EwmhWindowEntry::kNormalLayer},
    {"Dialog", EwmhWindowType::dialog, std::nullopt, EwmhWindowEntry::kNormalLayer},
    {"KeptAbove", EwmhWindowType::normal, EwmhWindowStates{.above = true}, EwmhWindowEntry::kFloatingLayer},
    {"KeptBelow", std::nullopt, EwmhWindowStates{.below = true}, EwmhWindowEntry::kBelowLayer},
    {"FullScreenStaysNormal", EwmhWindowType::normal, EwmhWindowStates{.fullScreen = true},
     EwmhWindowEntry::kNormalLayer},
    {"Utility", EwmhWindowType::utility, std::nullopt, EwmhWindowEntry::kFloatingLayer},
    {"Dock", EwmhWindowType::dock, EwmhWindowStates{.above = true}, EwmhWindowEntry::kDockLayer},
    {"Notification", EwmhWindowType::notification, std::nullopt, EwmhWindowEntry::kPopUpLayer},
    {"Tooltip", EwmhWindowType::tooltip, std::nullopt, EwmhWindowEntry::kPopUpLayer},
};

class EwmhWindowLayerTests : public testing::TestWithParam<LayerCase> {};

} // namespace

TEST_P(EwmhWindowLayerTests, MapsTypeAndStateToALevel) {
    EXPECT_EQ(EwmhWindowEntry::layer(GetParam().type, GetParam().states), GetParam().layer);
}

INSTANTIATE_TEST_SUITE_P(Types, EwmhWindowLayerTests, testing::ValuesIn(kLayers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EwmhWindowEntryTests, ConvertsAClientIntoTheSnapshotSpace) {
    // With the mapping origin at {1280, 0}, the frame's x of 1380 becomes 100, so bounds are
    // relative to that origin. Layer 0 is the normal level, and the opacity passes through
    // unchanged as alpha.
    const RootSpaceMapping secondaryLeft({{{0, 0, 1280, 1024}, 1}, {{1280, 0, 1920, 1080}, 1}}, {1280, 0});
    X11ClientWindow c = client();
    c.frame = Rect{1380, 50, 800, 600};
    c.opacity = 0.5;
    EXPECT_EQ(EwmhWindowEntry::entry(c, secondaryLeft), (WindowListEntry{.number = 0x400007,
                                                                         .ownerPID = 4242,
                                                                         .ownerName = "Firefox",
                                                                         .layer = 0,
                                                                         .bounds = Rect{100, 50, 800, 600},
                                                                         .alpha = 0.5,
                                                                         .isOnScreen = true}));
}

TEST(EwmhWindowEntryTests, MissingPropertiesStayAbsent) {
    // Only the window id is set and the mapping is empty. The layer is still filled with the
    // normal value 0, while every other missing property stays nullopt instead of getting a
    // default.
    X11ClientWindow c;
    c.window = 9;
    const auto e = EwmhWindowEntry::entry(c, {});
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (WindowListEntry{.number = 9,
                                   .ownerPID = std::nullopt,
                                   .ownerName = std::nullopt,
                                   .layer = 0,
                                   .bounds = std::nullopt,
                                   .alpha = std::nullopt,
                                   .isOnScreen = std::nullopt}));
}

TEST(EwmhWindowEntryTests, TheInstanceNamesAnApplicationWithoutClass) {
    // Without a class name, the WM_CLASS instance "navigator" becomes the owner name.
    X11ClientWindow c = client();
    c.wmClassClass.reset();
    EXPECT_EQ(EwmhWindowEntry::entry(c, {})->ownerName, "navigator");
}

// Either the hidden state or a window that is not viewable gives isOnScreen false, not nullopt.
TEST(EwmhWindowEntryTests, HiddenOrUnmappedWindowsAreNotOnScreen) {
    X11ClientWindow hidden = client();
    hidden.states = EwmhWindowStates{.hidden = true};
    X11ClientWindow unmapped = client();
    unmapped.isViewable = false;
    EXPECT_EQ(EwmhWindowEntry::entry(hidden, {})->isOnScreen, false);
    EXPECT_EQ(EwmhWindowEntry::entry(unmapped, {})->isOnScreen, false);
}

TEST(EwmhWindowEntryTests, LeavesOutTheDesktopWindow) {
    X11ClientWindow desktop = client();
    desktop.windowType = EwmhWindowType::desktop;
    // The desktop window is skipped and the other client is kept, in input order.
    const auto list = EwmhWindowEntry::entries({desktop, client()}, {});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].number, 0x400007);
}
