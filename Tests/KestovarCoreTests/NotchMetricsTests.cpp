/*
 * Tests NotchMetrics, which derives the panel geometry from the notch rectangle, the widget count
 * and the resting tab setting. The expected values show that the open side bands are 3.7 × the
 * notch height and the closed ones 1.75 × it. The open panel adds 3.3 × the height below the
 * notch. Every length is rounded up, and the boxes are given relative to the panel. restingForm
 * decides whether the panel shows a strip while at rest or stays hidden.
 */
#include "KestovarCore/NotchMetrics.h"

#include <gtest/gtest.h>

using RestingTabs = NotchPreferences::RestingTabs;
using RestingStyle = NotchPreferences::RestingStyle;

namespace {

// The notch is 200 wide and 32 high, at x 500.
const Rect kNotch{500, 0, 200, 32};

// By default: one widget and two resting tabs.
NotchMetrics metrics(int widgets = 1, RestingTabs tabs = RestingTabs::two) {
    return {kNotch, widgets, tabs};
}

} // namespace

TEST(NotchMetricsTests, BandsAndHeightsRoundUp) {
    const auto m = metrics();
    EXPECT_EQ(m.sideWidth(true), 119); // 3.7 × 32 = 118.4
    EXPECT_EQ(m.sideWidth(false), 56);
    EXPECT_EQ(m.height(true), 138); // 32 + 105.6 = 137.6
    EXPECT_EQ(m.height(false), 32);
    // The panel reaches 119 beyond each side of the notch: x 500 − 119 = 381, width 200 + 2 × 119
    // = 438. The closed frame uses 56 instead: 444 and 312.
    EXPECT_EQ(m.panelFrame(), Rect(381, 0, 438, 138));
    EXPECT_EQ(m.frame(false), Rect(444, 0, 312, 32));
}

TEST(NotchMetricsTests, FractionalNotchRoundsEveryLengthUp) {
    const NotchMetrics m({450.5, 10, 100, 24.5}, 2, RestingTabs::one);
    EXPECT_EQ(m.sideWidth(true), 91);  // 90.65
    EXPECT_EQ(m.sideWidth(false), 43); // 42.875
    EXPECT_EQ(m.height(true), 106);    // 105.35
    EXPECT_EQ(m.height(false), 25);
    // x is 450.5 − 91 = 359.5 and is not rounded, and the width is 100 + 2 × 91 = 282.
    EXPECT_EQ(m.frame(true), Rect(359.5, 10, 282, 106)); // the top edge stays the notch's
}

TEST(NotchMetricsTests, SyntheticBandOfADisplayWithoutNotch) {
    // A display without a notch: a 180 × 33 band centred on its top edge.
    const DisplaySnapshot display{"1", "Plain", {0, 0, 1512, 982}, {0, 33, 1512, 949}, 2, true, std::nullopt};
    // The synthetic band is centred: (1512 − 180) / 2 = 666. The side band of 3.7 × 33 rounds up
    // to 123, which gives x 666 − 123 = 543 and width 180 + 246 = 426.
    const NotchMetrics m(display.effectiveNotchFrame(), 2, RestingTabs::two);
    EXPECT_EQ(m.notch, Rect(666, 0, 180, 33));
    EXPECT_EQ(m.sideWidth(true), 123); // 122.1
    EXPECT_EQ(m.height(true), 142);    // 33 + 108.9 = 141.9
    EXPECT_EQ(m.panelFrame(), Rect(543, 0, 426, 142));
}

TEST(NotchMetricsTests, TabBoxesSitInTheSideBands) {
    const auto m = metrics();
    // A closed tab ends where the notch begins: 119 − 56 = 63 in the left band. The right band
    // starts at 119 + 200 = 319. Indices above 1, like 5, land in the right band.
    EXPECT_EQ(m.tabBox(0, false), Rect(63, 0, 56, 32));
    EXPECT_EQ(m.tabBox(1, false), Rect(319, 0, 56, 32));
    EXPECT_EQ(m.tabBox(5, false), Rect(319, 0, 56, 32));
    EXPECT_EQ(m.tabBox(0, true), Rect(0, 0, 119, 32));
    EXPECT_EQ(m.tabBox(1, true), Rect(319, 0, 119, 32));
}

TEST(NotchMetricsTests, ColumnsAndMemberRows) {
    const auto m = metrics(2);
    // Two widgets split the 438 width into columns of 219, below the notch row: y 32, height 138 −
    // 32 = 106.
    EXPECT_EQ(m.detailBox(1), Rect(219, 32, 219, 106));
    // Row height is 80 / count, at most 25. In these cases row 0 starts at y 38, so row 1 is at 38
    // + 25 = 63 with 3 rows and at 38 + 16 = 54 with 5.
    EXPECT_EQ(m.memberBox(0, 1, 3), Rect(0, 63, 219, 25)); // 80 / 3 is more than 25
    EXPECT_EQ(m.memberBox(0, 1, 5), Rect(0, 54, 219, 16));
    // With one row or with none, the member box is the whole column.
    EXPECT_EQ(m.memberBox(0, 0, 1), m.detailBox(0));
    EXPECT_EQ(m.memberBox(1, 0, 0), m.detailBox(1));
    // Columns past the last lie to the right of the panel.
    EXPECT_EQ(m.detailBox(2).x, 438);
}

TEST(NotchMetricsTests, SilhouetteAndCornerRadius) {
    const auto m = metrics();
    // Closed with the second flag set, the height collapses to 0 but the closed width of 312 is
    // kept. When open, the flag makes no difference.
    EXPECT_EQ(m.silhouetteSize(false, true), (Size{312, 0}));
    EXPECT_EQ(m.silhouetteSize(false, false), (Size{312, 32}));
    EXPECT_EQ(m.silhouetteSize(true, true), (Size{438, 138}));
    EXPECT_EQ(m.silhouetteSize(true, false), (Size{438, 138}));
    struct Case {
        double progress;
        double radius;
    };
    // The radius runs linearly from 10 to 20, with progress clamped to the range 0 to 1. The bool
    // overload gives the two ends.
    for (const auto [progress, radius] :
         {Case{-1, 10}, Case{0, 10}, Case{0.5, 15}, Case{1, 20}, Case{2, 20}}) {
        EXPECT_EQ(m.cornerRadius(progress), radius) << progress;
    }
    EXPECT_EQ(m.cornerRadius(true), 20);
    EXPECT_EQ(m.cornerRadius(false), 10);
}

TEST(NotchMetricsTests, WidgetAndRestingTabCounts) {
    // Widget counts below 1 become 1. The resting tab count never exceeds the widget count.
    EXPECT_EQ(metrics(0).widgetCount, 1);
    EXPECT_EQ(metrics(-3).widgetCount, 1);
    EXPECT_EQ(metrics(1, RestingTabs::two).restingTabCount(), 1);
    EXPECT_EQ(metrics(3, RestingTabs::two).restingTabCount(), 2);
    EXPECT_EQ(metrics(3, RestingTabs::one).restingTabCount(), 1);
    EXPECT_EQ(metrics(0).detailBox(0).width, 438); // never divides by zero
}

// Only the automatic style hides, and only on a display with no notch and a visible frame that
// starts at the top. A top bar or a notch keeps the strip.
TEST(NotchRestingFormTests, HiddenOnlyForAutomaticWithoutNotchOrTopBand) {
    DisplaySnapshot bare{"1", "Plain", {0, 0, 1512, 982}, {0, 0, 1512, 982}, 2, true, std::nullopt};
    EXPECT_EQ(restingForm(RestingStyle::automatic, bare), NotchRestingForm::hiddenUntilSignal);
    EXPECT_EQ(restingForm(RestingStyle::strip, bare), NotchRestingForm::strip);

    DisplaySnapshot withBar = bare;
    withBar.visibleFrame = {0, 25, 1512, 957};
    EXPECT_EQ(restingForm(RestingStyle::automatic, withBar), NotchRestingForm::strip);

    DisplaySnapshot withNotch = bare;
    withNotch.notchFrame = Rect{656, 0, 200, 32};
    EXPECT_EQ(restingForm(RestingStyle::automatic, withNotch), NotchRestingForm::strip);
}
