/*
 * Checks ScreenReader, which turns screen entries into DisplaySnapshots. Frames are flipped into
 * top-left space through a CoordinateConverter built on the main display height. The id comes from
 * manufacturer, model and serial when a serial exists and is unique, otherwise from the output
 * name, otherwise from the list position. A notch rect comes from the safe-area top inset and the
 * two auxiliary top widths. The fixture builds a fresh reader over the same FakeScreenSource for
 * each call, so screens set between calls are seen.
 */
#include "ScreenTopology/ScreenReader.h"

#include "ScreenTopology/FakeScreenSource.h"

#include <gtest/gtest.h>

namespace {

// Toolkit space: main display 1512x982 at the origin.
ScreenEntry builtIn() {
    // A 1512x982 primary at the origin whose visible frame is 33 points shorter. Manufacturer,
    // model and serial are empty, so its id falls back to the output name.
    return ScreenEntry{.name = "eDP-1",
                       .manufacturer = "",
                       .model = "",
                       .serialNumber = "",
                       .frame = {0, 0, 1512, 982},
                       .visibleFrame = {0, 0, 1512, 949},
                       .scale = 2,
                       .isPrimary = true};
}

class ScreenReaderTests : public testing::Test {
protected:
    // The main height must match builtIn's frame height for the flipped frames to land at y 0.
    ScreenReaderTests() { m_screens.setMainDisplayHeight(982); }

    // Replaces the source's screens, then reads them through a new reader.
    std::vector<DisplaySnapshot> read(std::vector<ScreenEntry> screens) {
        m_screens.setScreens(std::move(screens));
        return reader().readDisplays();
    }
    // The converter from forScreens queries the source's height at each flip, so later height
    // changes take effect.
    ScreenReader reader() const {
        return ScreenReader(m_screens, CoordinateConverter::forScreens(m_screens));
    }

    FakeScreenSource m_screens;
};

} // namespace

TEST_F(ScreenReaderTests, ReadsFramesIntoTheTopLeftSpace) {
    // y 982 puts this screen directly on top of the main display in toolkit space.
    ScreenEntry above{.name = "HDMI-1",
                      .manufacturer = "Dell Inc.",
                      .model = "DELL U2720Q",
                      .serialNumber = "4K7Y3",
                      .frame = {0, 982, 1920, 1080},
                      .visibleFrame = {0, 982, 1920, 1080},
                      .scale = 1,
                      .isPrimary = false};
    const auto displays = read({builtIn(), above});
    ASSERT_EQ(displays.size(), 2u);
    // Visible y becomes 982 − 0 − 949 = 33, and with no model the name falls back to the output
    // name.
    EXPECT_EQ(displays[0], (DisplaySnapshot{.id = "eDP-1",
                                            .name = "eDP-1",
                                            .frame = {0, 0, 1512, 982},
                                            .visibleFrame = {0, 33, 1512, 949},
                                            .scale = 2,
                                            .isMain = true,
                                            .notchFrame = std::nullopt}));
    // The id joins manufacturer, model and serial with spaces; the name is the model alone.
    EXPECT_EQ(displays[1].id, "Dell Inc. DELL U2720Q 4K7Y3");
    EXPECT_EQ(displays[1].name, "DELL U2720Q");
    // 982 − 982 − 1080 = −1080: above the main display means negative y.
    EXPECT_EQ(displays[1].frame, (Rect{0, -1080, 1920, 1080}));
    EXPECT_FALSE(displays[1].isMain);
}

// Manufacturer and model are not enough without a serial, so the id stays the output name.
TEST_F(ScreenReaderTests, AScreenWithoutSerialIsKnownByItsOutputName) {
    ScreenEntry screen = builtIn();
    screen.manufacturer = "AU Optronics";
    screen.model = "0x30eb";
    EXPECT_EQ(read({screen})[0].id, "eDP-1");
}

TEST_F(ScreenReaderTests, ClonedIdentitiesFallBackToTheOutputName) {
    ScreenEntry left = builtIn();
    left.manufacturer = "Dell Inc.";
    left.serialNumber = "0";
    ScreenEntry right = left;
    right.name = "DP-2";
    right.isPrimary = false;
    const auto displays = read({left, right});
    ASSERT_EQ(displays.size(), 2u);
    // The empty model is left out of the joined id. The second entry has the same identity, so it
    // is known by its output name instead, which keeps the ids distinct.
    EXPECT_EQ(displays[0].id, "Dell Inc. 0");
    EXPECT_EQ(displays[1].id, "DP-2");
}

TEST_F(ScreenReaderTests, AScreenWithoutAnyNameIsKnownByItsPlaceInTheList) {
    ScreenEntry nameless = builtIn();
    nameless.name = "";
    // Unnamed entries take their list index as the id, so two identical nameless screens still get
    // "1" and "2".
    const auto displays = read({builtIn(), nameless, nameless});
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_EQ(displays[1].id, "1");
    EXPECT_EQ(displays[2].id, "2");
    EXPECT_TRUE(read({}).empty());
}

TEST_F(ScreenReaderTests, BuildsTheNotchFromTheCameraHousingFacts) {
    ScreenEntry screen = builtIn();
    screen.safeAreaTopInset = 32;
    screen.auxiliaryTopLeftWidth = 662;
    screen.auxiliaryTopRightWidth = 662;
    // The notch starts at the left width 662, spans 1512 − 662 − 662 = 188, and is as tall as the
    // 32-point inset, from the display's top.
    EXPECT_EQ(read({screen})[0].notchFrame, (Rect{662, 0, 188, 32}));
}

TEST_F(ScreenReaderTests, NoNotchWithoutEveryCameraHousingFact) {
    ScreenEntry screen = builtIn();
    screen.safeAreaTopInset = 32;
    screen.auxiliaryTopLeftWidth = 662;
    EXPECT_EQ(read({screen})[0].notchFrame, std::nullopt);

    // 662 + 850 = 1512 leaves zero width for the notch, so none is built.
    screen.auxiliaryTopRightWidth = 850; // together as wide as the screen
    EXPECT_EQ(read({screen})[0].notchFrame, std::nullopt);

    screen.auxiliaryTopRightWidth = 662;
    screen.safeAreaTopInset = 0;
    EXPECT_EQ(read({screen})[0].notchFrame, std::nullopt);
}

TEST_F(ScreenReaderTests, LooksUpTheVisibleFrameOfOneDisplay) {
    m_screens.setScreens({builtIn()});
    // Lookup is by id, returns the flipped visible frame, and gives nullopt for an unknown id.
    EXPECT_EQ(reader().visibleFrame("eDP-1"), (Rect{0, 33, 1512, 949}));
    EXPECT_EQ(reader().visibleFrame("DP-9"), std::nullopt);
}

TEST_F(ScreenReaderTests, FlipsThePointer) {
    m_screens.setMouseLocation({100, 900});
    // 982 − 900 = 82.
    EXPECT_EQ(reader().cursorLocation(), (Point{100, 82}));
}
