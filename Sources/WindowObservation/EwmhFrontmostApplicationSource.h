#pragma once

#include "WindowObservation/FrontmostApplicationSource.h"

class X11Connection;

// The frontmost application is the process (`_NET_WM_PID`) that owns
// `_NET_ACTIVE_WINDOW`; its name is the window's WM_CLASS.
class EwmhFrontmostApplicationSource final : public FrontmostApplicationSource {
public:
    // `x11` may be null (no X display): no frontmost application. It must outlive this object.
    explicit EwmhFrontmostApplicationSource(const X11Connection* x11) : m_x11(x11) {}

    std::optional<FrontmostApplication> frontmostApplication() const override;
    std::int32_t ownProcessID() const override;

private:
    const X11Connection* m_x11;
};
