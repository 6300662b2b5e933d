/*
 * Filters window-list entries into window records. An entry survives only if it has every needed
 * field, belongs to another process, sits on layer 0, is large enough, is visibly opaque and is
 * not known to be off screen.
 */
#include "WindowObservation/WindowEntryRules.h"

namespace WindowEntryRules {

std::optional<WindowSnapshot> snapshot(const WindowListEntry& entry, std::int32_t excludingPID) {
    if (!entry.number || !entry.ownerPID || !entry.ownerName || !entry.layer || !entry.bounds) {
        return std::nullopt;
    }
    const auto ownerPID = static_cast<std::int32_t>(*entry.ownerPID);
    // Layer 0 is exactly the normal document layer, so floating, dock and pop-up windows are
    // dropped.
    if (ownerPID == excludingPID || *entry.layer != 0) {
        return std::nullopt;
    }
    // Standardizing first lets a rectangle stored with a negative size pass: 100 by -70 becomes
    // 100 by 70, which is at least 80 by 60.
    const Rect bounds = entry.bounds->standardized();
    if (bounds.width < kMinimumWidth || bounds.height < kMinimumHeight) {
        return std::nullopt;
    }
    // A missing alpha counts as opaque. The negated comparison also rejects NaN, and an alpha of
    // exactly 0.05 is rejected.
    const double alpha = entry.alpha.value_or(1);
    if (!(alpha > kMinimumAlpha)) {
        return std::nullopt;
    }
    // Only an explicit false removes the entry; an unknown state counts as on screen.
    if (entry.isOnScreen && !*entry.isOnScreen) {
        return std::nullopt;
    }
    return WindowSnapshot{
        .id = static_cast<std::uint32_t>(*entry.number),
        .ownerPID = ownerPID,
        .ownerName = *entry.ownerName,
        .title = std::nullopt,
        .frame = bounds,
        .layer = *entry.layer,
        .alpha = alpha,
        .isOnScreen = true,
        .isFocused = false,
        .isMinimized = false,
        .isFullScreen = false,
        .role = std::nullopt,
        .subrole = std::nullopt,
        .observationSource = WindowObservationSource::coreGraphics,
    };
}

WindowReadResult apply(const std::vector<WindowListEntry>& entries, std::optional<std::int32_t> frontmostPID,
                       std::int32_t excludingPID) {
    WindowReadResult result;
    for (const WindowListEntry& entry : entries) {
        if (auto window = snapshot(entry, excludingPID)) {
            // Entries arrive front to back, so the first match is the frontmost window of that
            // process. The active window is a copy that also stays in `windows`.
            if (!result.activeWindow && frontmostPID && window->ownerPID == *frontmostPID) {
                result.activeWindow = *window;
            }
            result.windows.push_back(std::move(*window));
        }
    }
    return result;
}

} // namespace WindowEntryRules
