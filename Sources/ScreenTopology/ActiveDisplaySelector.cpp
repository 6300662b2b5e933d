/*
 * Walks the display list up to three times plus a final fallback, each step a weaker test, and
 * returns a copy of the first display that passes.
 */
#include "ScreenTopology/ActiveDisplaySelector.h"

namespace ActiveDisplaySelector {

std::optional<DisplaySnapshot> select(const std::vector<DisplaySnapshot>& displays,
                                      const std::optional<WindowSnapshot>& activeWindow,
                                      Point cursorLocation) {
    if (activeWindow) {
        const DisplaySnapshot* best = nullptr;
        double bestArea = 0;
        for (const DisplaySnapshot& display : displays) {
            // A later display wins only with a strictly larger share.
            const double area = display.frame.overlapArea(activeWindow->frame);
            // A window overlapping no display leaves every area at 0 and `best` null, so the
            // pointer decides; on equal areas the earlier display stays.
            if (area > bestArea) {
                best = &display;
                bestArea = area;
            }
        }
        if (best) {
            return *best;
        }
    }
    // Checked only after the window step, because an empty list already leaves `best` null there.
    if (displays.empty()) {
        return std::nullopt;
    }
    for (const DisplaySnapshot& display : displays) {
        if (display.frame.contains(cursorLocation)) {
            return display;
        }
    }
    for (const DisplaySnapshot& display : displays) {
        if (display.isMain) {
            return display;
        }
    }
    return displays.front();
}

} // namespace ActiveDisplaySelector
