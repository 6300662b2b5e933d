#pragma once

#include "KestovarCore/Geometry.h"

#include <optional>
#include <string>

// One connected display. Rectangles are in the snapshot's top-left space.
struct DisplaySnapshot {
    // The display's UUID in upper-case 8-4-4-4-12 form, or its number in
    // decimal when it has none; the key of its settings entry.
    std::string id;
    std::string name;
    Rect frame;
    Rect visibleFrame; // without the top bar and docks
    double scale = 1;  // device pixels per point
    bool isMain = false;
    std::optional<Rect> notchFrame; // camera housing cut into the top edge

    // A band at the top of the display (the top bar) is not part of the visible frame.
    bool reservesTopBand() const { return frame.minY() < visibleFrame.minY(); }

    // The area that stands for the notch: the real one, else a band centred on
    // the top edge, as high as the reserved top band (32 when there is none)
    // and at most 180 wide.
    Rect effectiveNotchFrame() const;

    friend bool operator==(const DisplaySnapshot&, const DisplaySnapshot&) = default;
};
