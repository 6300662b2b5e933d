#include "AccessibilityObservation/EwmhAccessibilityAuthorization.h"

#include "ScreenTopology/X11Connection.h"

bool EwmhAccessibilityAuthorization::isTrusted() const {
    return m_x11 && m_x11->supportsEwmh();
}
