#pragma once

#include "KestovarCore/Clock.h"
#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/Geometry.h"
#include "KestovarCore/WindowSnapshot.h"

#include <optional>
#include <string>
#include <vector>

// The whole desktop at one moment; an immutable value built by the snapshot
// reader once per pass of the workspace loop.
struct WorkspaceSnapshot {
    std::vector<DisplaySnapshot> displays; // the system's screen order; never empty
    DisplaySnapshot activeDisplay;         // equal to one element of `displays`
    // Ordinary windows of other applications, front to back; the active
    // window, when there is one, comes first.
    std::vector<WindowSnapshot> windows;
    std::optional<WindowSnapshot> activeWindow;
    std::string activeApplicationName;
    bool hasAccessibilityAccess = false;
    Point cursorLocation;
    Clock::TimePoint capturedAt;

    // Whether the desktop looks the same for layout: everything but the
    // cursor and the capture time, and of the active display only its id.
    bool hasSameTopology(const WorkspaceSnapshot& other) const;

    friend bool operator==(const WorkspaceSnapshot&, const WorkspaceSnapshot&) = default;
};
