/*
 * Computes the notch strip's geometry from the notch rectangle, the column count and the resting
 * tab setting. Side bands and heights come from the notch height times fixed factors, rounded up.
 * Every frame, tab, column and member row is derived from those values, so the functions agree
 * with each other. restingForm separately decides whether anything is drawn at rest.
 */
#include "KestovarCore/NotchMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kExpandedSideFactor = 3.7;
constexpr double kRestingSideFactor = 1.75;
constexpr double kExpandedDepthFactor = 3.3;

} // namespace

NotchMetrics::NotchMetrics(Rect notch, int widgetCount, NotchPreferences::RestingTabs restingTabs)
    : notch(notch), widgetCount(std::max(widgetCount, 1)), restingTabs(restingTabs) {}

int NotchMetrics::restingTabCount() const {
    // One widget caps the count at 1 even when two resting tabs are preferred.
    return std::min(widgetCount, restingTabs == NotchPreferences::RestingTabs::two ? 2 : 1);
}

double NotchMetrics::sideWidth(bool isExpanded) const {
    return std::ceil((isExpanded ? kExpandedSideFactor : kRestingSideFactor) * notch.height);
}

double NotchMetrics::height(bool isExpanded) const {
    const double h = notch.height;
    return isExpanded ? std::ceil(h + kExpandedDepthFactor * h) : std::ceil(h);
}

Rect NotchMetrics::frame(bool isExpanded) const {
    const double side = sideWidth(isExpanded);
    return {notch.minX() - side, notch.minY(), notch.width + 2 * side, height(isExpanded)};
}

double NotchMetrics::cornerRadius(double expansion) const {
    // Expansion 0.5 gives 15; anything at or below 0 gives 10, anything at or above 1 gives 20.
    return expansion <= 0 ? 10 : 10 + 10 * std::min(expansion, 1.0);
}

double NotchMetrics::panelWidth() const {
    return notch.width + 2 * sideWidth(true);
}

Rect NotchMetrics::tabBox(int index, bool isExpanded) const {
    const double side = sideWidth(isExpanded);
    const double p = panelWidth();
    // Centres the smaller resting frame inside the panel. Notch 200×32: expanded side 119, panel
    // 438; resting side 56, frame 312, inset 63, so tab 0 is at x 63 and tab 1 at 438−63−56 = 319.
    // Expanded, the inset is 0.
    const double inset = (p - frame(isExpanded).width) * 0.5;
    return {index == 0 ? inset : p - inset - side, 0, side, notch.height};
}

Rect NotchMetrics::detailBox(int index) const {
    // Equal columns across the whole panel, starting just below the notch band.
    const double width = panelWidth() / widgetCount;
    return {width * index, notch.height, width, height(true) - notch.height};
}

Rect NotchMetrics::memberBox(int tab, int member, int memberCount) const {
    const Rect box = detailBox(tab);
    if (memberCount < 2) {
        return box;
    }
    // Column 138−32 = 106 high; minus 26 of reserve and inset leaves 80. Four members get 20 each;
    // two would get 40, capped at 25.
    const double row =
        std::min(std::max(box.height - kBellyReserve - kMemberTopInset, 0.0) / memberCount, kMemberRowHeight);
    return {box.x, box.y + kMemberTopInset + member * row, box.width, row};
}

Size NotchMetrics::silhouetteSize(bool isExpanded, bool isHidden) const {
    const double width = frame(isExpanded).width;
    if (isExpanded) {
        return {width, height(true)};
    }
    return {width, isHidden ? 0 : height(false)};
}

NotchRestingForm restingForm(NotchPreferences::RestingStyle style, const DisplaySnapshot& display) {
    // Any one of the three conditions is enough for the strip; the style only matters when the
    // display has no notch and no reserved top band.
    if (style == NotchPreferences::RestingStyle::strip || display.notchFrame || display.reservesTopBand()) {
        return NotchRestingForm::strip;
    }
    return NotchRestingForm::hiddenUntilSignal;
}
