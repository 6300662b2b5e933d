#pragma once

#include "AccessibilityObservation/AccessibilityAuthorization.h"

class X11Connection;

// On X11 every client may read every window; what the readers need is a
// window manager that publishes EWMH. There is no prompt to show.
class EwmhAccessibilityAuthorization final : public AccessibilityAuthorization {
public:
    // `x11` may be null (no X display): never trusted. It must outlive this object.
    explicit EwmhAccessibilityAuthorization(const X11Connection* x11) : m_x11(x11) {}

    bool isTrusted() const override;
    bool requestAccess() override { return isTrusted(); }

private:
    const X11Connection* m_x11;
};
