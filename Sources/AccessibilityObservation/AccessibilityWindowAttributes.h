#pragma once

#include "KestovarCore/Geometry.h"

#include <optional>
#include <string>

// The attributes of one window as its source answered them; each is absent
// when the read failed or gave a value of another kind. Position and size in
// the snapshot's top-left space.
struct AccessibilityWindowAttributes {
    std::optional<Point> position;
    std::optional<Size> size;
    std::optional<std::string> title;
    std::optional<bool> isMinimized;
    std::optional<bool> isFullScreen;
    std::optional<std::string> role;
    std::optional<std::string> subrole;

    friend bool operator==(const AccessibilityWindowAttributes&,
                           const AccessibilityWindowAttributes&) = default;
};
