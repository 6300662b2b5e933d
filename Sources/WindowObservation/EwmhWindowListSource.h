#pragma once

#include "ScreenTopology/RootSpaceMapping.h"
#include "WindowObservation/WindowListSource.h"

#include <functional>

class X11Connection;

// The window list from `_NET_CLIENT_LIST_STACKING`, read front to back.
class EwmhWindowListSource final : public WindowListSource {
public:
    using RootSpaceProvider = std::function<RootSpaceMapping()>;

    // `x11` may be null (no X display): no list. It must outlive this object.
    // `rootSpace` is asked on every read.
    EwmhWindowListSource(const X11Connection* x11, RootSpaceProvider rootSpace);

    std::optional<std::vector<WindowListEntry>> windowList() const override;

private:
    const X11Connection* m_x11;
    RootSpaceProvider m_rootSpace;
};
