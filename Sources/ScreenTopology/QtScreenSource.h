#pragma once

#include "ScreenTopology/RootSpaceMapping.h"
#include "ScreenTopology/ScreenSource.h"

// The toolkit's screens and pointer. This is the one place where the
// toolkit's top-left geometry becomes the bottom-left toolkit space: flipped
// around the primary screen's bottom edge, origin at its left edge. Main
// thread only; without an application object or a screen it reports none.
class QtScreenSource final : public ScreenSource {
public:
    std::vector<ScreenEntry> screens() const override;
    // The pointer as the display server reports it now.
    Point mouseLocation() const override;
    double mainDisplayHeight() const override;

    // How root-window pixels of X11 map to the snapshot's space with the
    // current screens.
    RootSpaceMapping rootSpace() const;
};
