#pragma once

#include "KestovarCore/Geometry.h"
#include "KestovarCore/SurfaceKind.h"

#include <string>

// Where one surface sits on one display.
struct SurfacePlacement {
    std::string displayID;
    SurfaceKind kind = SurfaceKind::floatingChip;
    Rect frame;            // snapshot's top-left space; integral when planned
    double confidence = 0; // roominess of the free space around the frame, 0 to 1
    bool isOcclusionFree = true;

    friend bool operator==(const SurfacePlacement&, const SurfacePlacement&) = default;
};
