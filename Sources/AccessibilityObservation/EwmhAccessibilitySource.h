#pragma once

#include "AccessibilityObservation/AccessibilitySource.h"
#include "ScreenTopology/RootSpaceMapping.h"
#include "ScreenTopology/X11ClientWindow.h"

#include <functional>

class X11Connection;

// The focused window is `_NET_ACTIVE_WINDOW` when the process owns it (by
// `_NET_WM_PID`); the main window is the process's frontmost client in
// `_NET_CLIENT_LIST_STACKING`.
class EwmhAccessibilitySource final : public AccessibilitySource {
public:
    using RootSpaceProvider = std::function<RootSpaceMapping()>;

    // `x11` may be null (no X display): no window is ever found. It must
    // outlive this object. `rootSpace` is asked on every read.
    EwmhAccessibilitySource(const X11Connection* x11, RootSpaceProvider rootSpace);

    std::optional<AccessibilityWindowAttributes> focusedWindow(std::int32_t processID) const override;
    std::optional<AccessibilityWindowAttributes> mainWindow(std::int32_t processID) const override;

    // Role is the window type's atom name; subrole is WM_WINDOW_ROLE.
    static AccessibilityWindowAttributes attributes(const X11ClientWindow& client,
                                                    const RootSpaceMapping& rootSpace);

private:
    const X11Connection* m_x11;
    RootSpaceProvider m_rootSpace;
};
