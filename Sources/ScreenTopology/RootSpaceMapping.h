#pragma once

#include "KestovarCore/Geometry.h"

#include <vector>

// Maps X root-window pixels to the snapshot's top-left space in points. The
// toolkit keeps each screen's top-left corner in pixels and scales only what
// lies inside the screen by its pixel ratio; the snapshot's origin is the
// primary screen's top-left corner.
class RootSpaceMapping {
public:
    struct Area {
        Rect pixels;      // the screen in root pixels
        double scale = 1; // pixels per point

        friend bool operator==(const Area&, const Area&) = default;
    };

    // Identity: one pixel per point, primary screen at the root's origin.
    RootSpaceMapping() = default;
    RootSpaceMapping(std::vector<Area> areas, Point primaryOrigin);

    // A rectangle is scaled by the screen that holds its top-left corner.
    Rect toSnapshot(const Rect& pixels) const;
    Point pointToSnapshot(Point pixels) const;

private:
    const Area* areaAt(Point pixels) const;

    std::vector<Area> m_areas;
    Point m_primaryOrigin;
};
