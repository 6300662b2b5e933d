#pragma once

#include "AccessibilityObservation/AccessibilityWindowSnapshot.h"

#include <cstdint>
#include <optional>

class AccessibilitySource;

// Reads the focused, else the main, window of one application.
class AccessibilityWindowReader {
public:
    // `source` must outlive the reader. `messagingTimeout` (seconds) is how
    // long one request to the application may take; X11 sources ask the
    // server, not the application, and answer at once.
    AccessibilityWindowReader(const AccessibilitySource& source, float messagingTimeout);

    // Nothing when neither window can be read or it has no area.
    std::optional<AccessibilityWindowSnapshot> readFocusedWindow(std::int32_t processID) const;

    float messagingTimeout() const { return m_messagingTimeout; }

private:
    const AccessibilitySource& m_source;
    float m_messagingTimeout;
};
