#pragma once

#include "KestovarCore/Geometry.h"
#include "ScreenTopology/ScreenEntry.h"

#include <vector>

// The screens and the pointer as the windowing toolkit sees them, in the
// toolkit's bottom-left space. Main thread only.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // In the toolkit's screen order; empty when there is no screen.
    virtual std::vector<ScreenEntry> screens() const = 0;
    virtual Point mouseLocation() const = 0;
    // Height in points of the primary screen; 0 when there is none.
    virtual double mainDisplayHeight() const = 0;
};
