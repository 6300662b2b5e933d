/*
 * Decides whether a window is full screen. The window's own flag is used when it is given;
 * otherwise the frame is tested against each display that reserves some area, and the first match
 * returns true.
 */
#include "WindowObservation/WindowFullscreenDetector.h"

#include <algorithm>
#include <cmath>

bool WindowFullscreenDetector::isFullScreen(const Rect& frame, const std::vector<DisplaySnapshot>& displays,
                                            std::optional<bool> accessibilityValue) const {
    // A known flag wins, even false for a frame that fills a display.
    if (accessibilityValue) {
        return *accessibilityValue;
    }
    const auto near = [this](double a, double b) { return std::abs(a - b) <= edgeTolerance; };
    for (const DisplaySnapshot& display : displays) {
        // A display without a top bar or dock band is never matched.
        if (display.visibleFrame == display.frame) {
            continue;
        }
        const auto common = frame.intersection(display.frame);
        if (!common) {
            continue;
        }
        // Negative sizes count as zero, so a degenerate display is skipped instead of dividing by
        // zero.
        const double area = std::max(0.0, display.frame.width) * std::max(0.0, display.frame.height);
        if (!(area > 0)) {
            continue;
        }
        // The left, top and right edges must lie within the tolerance before coverage is computed;
        // the bottom edge is checked together with coverage.
        if (!near(frame.minX(), display.frame.minX()) || !near(frame.minY(), display.frame.minY()) ||
            !near(frame.maxX(), display.frame.maxX())) {
            continue;
        }
        // On a 1440 by 900 display, a 1436 by 896 frame at (2, 2) has every edge within 8 points
        // and covers 1286656 / 1296000 ≈ 0.993 of the display, so it counts.
        if (common->area() / area >= minimumCoverage && near(frame.maxY(), display.frame.maxY())) {
            return true;
        }
    }
    return false;
}
