/*
 * Builds one snapshot of the workspace from displays, the frontmost application, the filtered
 * window list and, with accessibility trust, the focused window. The focused window is matched to
 * its nearest list window to borrow its id, layer and alpha. It then goes first in the window
 * list, replacing that list entry. Without a focused window, the list's active window is used
 * instead. Having no displays, or no display chosen as active, gives no snapshot.
 */
#include "WindowObservation/WorkspaceSnapshotReader.h"

#include "AccessibilityObservation/AccessibilityAuthorization.h"
#include "ScreenTopology/ActiveDisplaySelector.h"
#include "WindowObservation/FrontmostApplicationSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The list window of `processID` nearest to `frame` by the summed differences
// of left, top, width and height; the frontmost wins a tie.
const WindowSnapshot* closestListWindow(const std::vector<WindowSnapshot>& windows, std::int32_t processID,
                                        const Rect& frame) {
    // Strict less-than keeps the earlier, frontmost window when two distances tie; a process with
    // no list window gives null. A list frame at (10, 10) sized 800 by 600 against (12, 10) sized
    // 800 by 598 has distance 4.
    const WindowSnapshot* best = nullptr;
    double bestDistance = 0;
    for (const WindowSnapshot& window : windows) {
        if (window.ownerPID != processID) {
            continue;
        }
        const double distance =
            std::abs(window.frame.minX() - frame.minX()) + std::abs(window.frame.minY() - frame.minY()) +
            std::abs(window.frame.width - frame.width) + std::abs(window.frame.height - frame.height);
        if (!best || distance < bestDistance) {
            best = &window;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

WorkspaceSnapshotReader::WorkspaceSnapshotReader(ScreenReader screenReader,
                                                 CoreGraphicsWindowReader windowReader,
                                                 AccessibilityAuthorization& accessibilityAuthorization,
                                                 AccessibilityWindowReader accessibilityWindowReader,
                                                 WindowFullscreenDetector fullscreenDetector,
                                                 const FrontmostApplicationSource& applications,
                                                 const Clock& clock)
    : m_screenReader(std::move(screenReader)), m_windowReader(windowReader),
      m_accessibilityAuthorization(accessibilityAuthorization),
      m_accessibilityWindowReader(accessibilityWindowReader), m_fullscreenDetector(fullscreenDetector),
      m_applications(applications), m_clock(clock) {}

bool WorkspaceSnapshotReader::hasAccessibilityAccess() const {
    return m_accessibilityAuthorization.isTrusted();
}

bool WorkspaceSnapshotReader::requestAccessibilityAccess() {
    return m_accessibilityAuthorization.requestAccess();
}

std::optional<WorkspaceSnapshot> WorkspaceSnapshotReader::read() const {
    std::vector<DisplaySnapshot> displays = m_screenReader.readDisplays();
    // With no displays, nothing else is read and no snapshot is produced.
    if (displays.empty()) {
        return std::nullopt;
    }
    const std::optional<FrontmostApplication> frontmost = m_applications.frontmostApplication();
    const std::int32_t ownPID = m_applications.ownProcessID();
    const std::optional<std::int32_t> frontmostPID =
        frontmost ? std::optional(frontmost->processID) : std::nullopt;

    // This process's own windows are never part of the list.
    WindowReadResult list = m_windowReader.read(frontmostPID, ownPID);

    std::optional<AccessibilityWindowSnapshot> focused;
    // The focused window is read only when the frontmost application is known and accessibility is
    // trusted; otherwise the list's active window is used.
    if (frontmost && m_accessibilityAuthorization.isTrusted()) {
        focused = m_accessibilityWindowReader.readFocusedWindow(frontmost->processID);
    }

    std::optional<WindowSnapshot> activeWindow;
    if (focused) {
        // With no matching list window, the id becomes 0, the layer 0 and the alpha 1.
        const WindowSnapshot* match = closestListWindow(list.windows, frontmost->processID, focused->frame);
        activeWindow = WindowSnapshot{
            .id = match ? match->id : 0,
            .ownerPID = frontmost->processID,
            .ownerName = frontmost->localizedName.value_or(std::string(kUnnamedActiveApplication)),
            .title = focused->title,
            .frame = focused->frame,
            .layer = match ? match->layer : 0,
            .alpha = match ? match->alpha : 1,
            .isOnScreen = !focused->isMinimized,
            .isFocused = true,
            .isMinimized = focused->isMinimized,
            .isFullScreen =
                m_fullscreenDetector.isFullScreen(focused->frame, displays, focused->isFullScreen),
            .role = focused->role,
            .subrole = focused->subrole,
            .observationSource = WindowObservationSource::accessibility,
        };
    } else if (list.activeWindow) {
        // The list window gets no title, role or minimised state; only focus and full screen are
        // filled in, and full screen comes from geometry alone.
        activeWindow = *list.activeWindow;
        activeWindow->isFocused = true;
        activeWindow->isFullScreen =
            m_fullscreenDetector.isFullScreen(activeWindow->frame, displays, std::nullopt);
    }

    std::vector<WindowSnapshot> windows = std::move(list.windows);
    if (activeWindow) {
        // A window matched to no list entry (id 0) replaces nothing.
        if (activeWindow->id != 0) {
            // Removes the list copy of the same window so that it appears only once, at the front.
            std::erase_if(windows, [&](const WindowSnapshot& w) { return w.id == activeWindow->id; });
        }
        windows.insert(windows.begin(), *activeWindow);
    }

    const Point cursor = m_screenReader.cursorLocation();
    // When the selector picks no display, the whole snapshot is dropped.
    std::optional<DisplaySnapshot> activeDisplay =
        ActiveDisplaySelector::select(displays, activeWindow, cursor);
    if (!activeDisplay) {
        return std::nullopt;
    }
    // The name in the snapshot falls back to `kNoActiveApplication`, while the active window's
    // owner name uses `kUnnamedActiveApplication`.
    std::string applicationName =
        frontmost && frontmost->localizedName ? *frontmost->localizedName : std::string(kNoActiveApplication);
    // Trust is asked for again here rather than reusing the result of the check made before
    // reading the focused window.
    const bool trusted = m_accessibilityAuthorization.isTrusted();
    return WorkspaceSnapshot{
        .displays = std::move(displays),
        .activeDisplay = std::move(*activeDisplay),
        .windows = std::move(windows),
        .activeWindow = std::move(activeWindow),
        .activeApplicationName = std::move(applicationName),
        .hasAccessibilityAccess = trusted,
        .cursorLocation = cursor,
        .capturedAt = m_clock.now(),
    };
}
