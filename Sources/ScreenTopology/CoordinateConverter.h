#pragma once

#include "KestovarCore/Geometry.h"

#include <functional>

class ScreenSource;

// Flips rectangles and points between the toolkit's bottom-left space (origin
// at the main display's bottom-left corner, y up) and the snapshot's top-left
// space (origin at its top-left corner, y down). The flip is its own inverse.
class CoordinateConverter {
public:
    using HeightProvider = std::function<double()>;

    // Asked on every flip, so a change of the main display's size is seen at once.
    explicit CoordinateConverter(HeightProvider mainDisplayHeightProvider);
    explicit CoordinateConverter(double mainDisplayHeight);
    // Asks `screens` (which must outlive the converter) for the primary screen's height.
    static CoordinateConverter forScreens(const ScreenSource& screens);

    // (minX, H - maxY, width, height) of the standardised input, H the main display's height.
    Rect toAppKit(const Rect& rect) const;
    Rect toQuartz(const Rect& rect) const;
    Point pointToQuartz(Point point) const;

    double mainDisplayHeight() const { return m_mainDisplayHeightProvider(); }

private:
    HeightProvider m_mainDisplayHeightProvider;
};
