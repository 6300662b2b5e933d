#pragma once

#include "KestovarCore/Geometry.h"
#include "KestovarCore/WindowObservationSource.h"

#include <cstdint>
#include <optional>
#include <string>

// One window of another application; frame in the snapshot's top-left space.
struct WindowSnapshot {
    // Number in the system window list; 0 when not matched to an entry there.
    std::uint32_t id = 0;
    std::int32_t ownerPID = 0;
    std::string ownerName;
    std::optional<std::string> title; // only the accessibility reading supplies one
    Rect frame;
    std::int64_t layer = 0; // 0 is the level of ordinary document windows
    double alpha = 1;       // 0 to 1
    bool isOnScreen = true;
    bool isFocused = false;
    bool isMinimized = false;
    bool isFullScreen = false;
    std::optional<std::string> role;
    std::optional<std::string> subrole;
    WindowObservationSource observationSource = WindowObservationSource::coreGraphics;

    friend bool operator==(const WindowSnapshot&, const WindowSnapshot&) = default;
};
