#pragma once

#include "KestovarCore/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

// One entry of the desktop's window list, as the source found it: every
// member is absent when the source had no value of the right kind for it.
// Bounds are in the snapshot's top-left space.
struct WindowListEntry {
    std::optional<std::int64_t> number;
    std::optional<std::int64_t> ownerPID;
    std::optional<std::string> ownerName;
    std::optional<std::int64_t> layer;
    std::optional<Rect> bounds;
    std::optional<double> alpha;
    std::optional<bool> isOnScreen;

    friend bool operator==(const WindowListEntry&, const WindowListEntry&) = default;
};
