/*
 * Computes the rectangle that stands for the notch on displays that report none.
 */
#include "KestovarCore/DisplaySnapshot.h"

#include <algorithm>

namespace {
constexpr double kFallbackNotchHeight = 32;
constexpr double kFallbackNotchWidth = 180;
} // namespace

Rect DisplaySnapshot::effectiveNotchFrame() const {
    if (notchFrame) {
        return *notchFrame;
    }
    // For example, a frame at 0,0 of 1512x982 whose visible frame starts at y 38 gives a 180x38
    // band at x 666.
    const double band = visibleFrame.minY() - frame.minY();
    const double height = band > 0 ? band : kFallbackNotchHeight;
    const double width = std::min(frame.width, kFallbackNotchWidth);
    return {frame.midX() - width / 2, frame.minY(), width, height};
}
