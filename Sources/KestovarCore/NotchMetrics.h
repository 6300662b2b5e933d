#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/Geometry.h"
#include "KestovarCore/NotchPreferences.h"

// Every rectangle of the notch strip, derived from the notch's frame alone so
// that drawing, hit testing and bubble placement agree to the point. At rest
// the strip adds a band of the notch's height on each side; expanded it is a
// wide panel with the tabs on top and one column per tab below. Rectangles are
// in the snapshot's top-left space (the strip hangs down from the notch's top
// edge) unless a function says it works in the panel's own coordinates.
// Whole points are reached by rounding up, exactly where noted.
struct NotchMetrics {
    static constexpr double kBellyReserve = 20;
    static constexpr double kMemberTopInset = 6;
    static constexpr double kMemberRowHeight = 25;

    Rect notch;
    int widgetCount = 1; // columns of the expanded panel; at least 1
    NotchPreferences::RestingTabs restingTabs = NotchPreferences::RestingTabs::two;

    NotchMetrics(Rect notch, int widgetCount, NotchPreferences::RestingTabs restingTabs);

    // 1 or 2.
    int restingTabCount() const;
    // ceil(3.7 h) expanded, ceil(1.75 h) at rest.
    double sideWidth(bool isExpanded) const;
    // ceil(h + 3.3 h) expanded, ceil(h) at rest.
    double height(bool isExpanded) const;
    // Centred on the notch, sharing its top edge.
    Rect frame(bool isExpanded) const;
    Rect panelFrame() const { return frame(true); }
    double cornerRadius(bool isExpanded) const { return isExpanded ? 20 : 10; }
    // Follows the opening animation's progress: 10 at rest, 20 fully open.
    double cornerRadius(double expansion) const;

    // Panel coordinates: tab 0 in the left band, every other index in the right band.
    Rect tabBox(int index, bool isExpanded) const;
    // Panel coordinates: a tab's column below the notch band.
    Rect detailBox(int index) const;
    // Panel coordinates: one member's row in a tab's column, at most 25 high,
    // leaving the belly free at the bottom when the rows fit.
    Rect memberBox(int tab, int member, int memberCount) const;
    // The black shape around the notch; no height at rest when hidden.
    Size silhouetteSize(bool isExpanded, bool isHidden) const;

    friend bool operator==(const NotchMetrics&, const NotchMetrics&) = default;

private:
    double panelWidth() const;
};

// Whether the resting strip is drawn on a display.
enum class NotchRestingForm { strip, hiddenUntilSignal };

// `strip` for the strip style, a display with a notch, or one that reserves a
// top band; otherwise nothing is drawn until something needs showing.
NotchRestingForm restingForm(NotchPreferences::RestingStyle style, const DisplaySnapshot& display);
