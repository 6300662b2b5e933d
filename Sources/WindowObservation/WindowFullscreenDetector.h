#pragma once

#include "KestovarCore/DisplaySnapshot.h"

#include <optional>
#include <vector>

// Whether a window fills a display as a full-screen window: the window's own
// flag when it tells one, else its geometry against the displays.
struct WindowFullscreenDetector {
    double edgeTolerance = 8;      // points
    double minimumCoverage = 0.98; // share of the display, 0 to 1

    // `frame` in the snapshot's top-left space.
    bool isFullScreen(const Rect& frame, const std::vector<DisplaySnapshot>& displays,
                      std::optional<bool> accessibilityValue) const;

    friend bool operator==(const WindowFullscreenDetector&, const WindowFullscreenDetector&) = default;
};
