#pragma once

#include "WindowObservation/WindowListEntry.h"

#include <optional>
#include <vector>

// The desktop's list of shown windows, front to back, desktop elements left
// out. Main thread only.
class WindowListSource {
public:
    virtual ~WindowListSource() = default;
    // Nothing when the desktop gives no list.
    virtual std::optional<std::vector<WindowListEntry>> windowList() const = 0;
};
