#pragma once

#include "KestovarCore/Geometry.h"

#include <optional>
#include <string>

// The focused (else the main) window of one application. Frame in the
// snapshot's top-left space.
struct AccessibilityWindowSnapshot {
    std::optional<std::string> title;
    Rect frame;
    bool isMinimized = false;
    std::optional<bool> isFullScreen; // absent when the window does not say
    std::optional<std::string> role;
    std::optional<std::string> subrole;

    friend bool operator==(const AccessibilityWindowSnapshot&, const AccessibilityWindowSnapshot&) = default;
};
