/*
 * Builders shared by the spatial engine tests: a standard configuration, displays and windows with
 * fixed extra fields, and a workspace built from a list of displays.
 */
#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/WindowSnapshot.h"
#include "KestovarCore/WorkspaceSnapshot.h"
#include "SpatialEngine/SpatialConfiguration.h"

#include <string>

// The values the workspace coordinator uses, with medium bubbles.
inline SpatialConfiguration standardConfiguration(double chipSide = 280) {
    // chipSide fills both chip fields, so standardConfiguration(340) differs from the default only
    // there.
    return SpatialConfiguration{12, 8, 220, 360, 220, 340, 76, chipSide, chipSide, 1.5, 10, RailSide::right};
}

inline DisplaySnapshot makeDisplay(std::string id, Rect frame, Rect visibleFrame) {
    return DisplaySnapshot{std::move(id), "Display", frame, visibleFrame, 2, true, std::nullopt};
}

inline WindowSnapshot makeWindow(Rect frame, std::uint32_t id = 1) {
    WindowSnapshot window;
    window.id = id;
    window.ownerName = "Editor";
    window.frame = frame;
    return window;
}

inline WorkspaceSnapshot makeWorkspace(std::vector<DisplaySnapshot> displays) {
    WorkspaceSnapshot snapshot;
    // front() must be read before the vector is moved into the snapshot.
    snapshot.activeDisplay = displays.front();
    snapshot.displays = std::move(displays);
    snapshot.activeApplicationName = "Editor";
    return snapshot;
}
