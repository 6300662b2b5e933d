#pragma once

#include "KestovarCore/WindowSnapshot.h"

#include <optional>
#include <vector>

struct WindowReadResult {
    std::vector<WindowSnapshot> windows; // front to back
    // The frontmost window of the frontmost application in `windows`.
    std::optional<WindowSnapshot> activeWindow;

    friend bool operator==(const WindowReadResult&, const WindowReadResult&) = default;
};
