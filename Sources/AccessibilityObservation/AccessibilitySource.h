#pragma once

#include "AccessibilityObservation/AccessibilityWindowAttributes.h"

#include <cstdint>
#include <optional>

// The windows of one application as the desktop describes them. Main thread only.
class AccessibilitySource {
public:
    virtual ~AccessibilitySource() = default;
    // Nothing when the application has no focused window or does not answer.
    virtual std::optional<AccessibilityWindowAttributes> focusedWindow(std::int32_t processID) const = 0;
    virtual std::optional<AccessibilityWindowAttributes> mainWindow(std::int32_t processID) const = 0;
};
