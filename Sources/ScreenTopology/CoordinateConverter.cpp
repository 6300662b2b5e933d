/*
 * Flips y against the main display's height, which the provider is asked for afresh on every call.
 */
#include "ScreenTopology/CoordinateConverter.h"

#include "ScreenTopology/ScreenSource.h"

#include <utility>

CoordinateConverter::CoordinateConverter(HeightProvider mainDisplayHeightProvider)
    : m_mainDisplayHeightProvider(std::move(mainDisplayHeightProvider)) {}

CoordinateConverter::CoordinateConverter(double mainDisplayHeight)
    : m_mainDisplayHeightProvider([mainDisplayHeight] { return mainDisplayHeight; }) {}

CoordinateConverter CoordinateConverter::forScreens(const ScreenSource& screens) {
    return CoordinateConverter([&screens] { return screens.mainDisplayHeight(); });
}

Rect CoordinateConverter::toAppKit(const Rect& rect) const {
    const Rect r = rect.standardized();
    // With H = 1080, the rect (0, 0, 100, 50) becomes (0, 1030, 100, 50), and flipping that again
    // gives back (0, 0, 100, 50).
    return {r.x, m_mainDisplayHeightProvider() - r.maxY(), r.width, r.height};
}

Rect CoordinateConverter::toQuartz(const Rect& rect) const {
    return toAppKit(rect);
}

Point CoordinateConverter::pointToQuartz(Point point) const {
    // A point has no height to subtract, so with H = 1080 the point (10, 20) becomes (10, 1060).
    return {point.x, m_mainDisplayHeightProvider() - point.y};
}
