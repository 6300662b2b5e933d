/*
 * Converts X root-window pixels into snapshot points. A point inside a screen with a positive
 * scale keeps that screen's corner and divides only its offset from the corner by the scale. Every
 * result is then shifted so the primary screen's corner becomes the origin.
 */
#include "ScreenTopology/RootSpaceMapping.h"

#include <utility>

RootSpaceMapping::RootSpaceMapping(std::vector<Area> areas, Point primaryOrigin)
    : m_areas(std::move(areas)), m_primaryOrigin(primaryOrigin) {}

// The first matching area wins, so overlapping screens resolve in list order; areas with a zero or
// negative scale are skipped.
const RootSpaceMapping::Area* RootSpaceMapping::areaAt(Point pixels) const {
    for (const Area& area : m_areas) {
        if (area.scale > 0 && area.pixels.contains(pixels)) {
            return &area;
        }
    }
    return nullptr;
}

Point RootSpaceMapping::pointToSnapshot(Point pixels) const {
    Point points = pixels;
    if (const Area* area = areaAt(pixels)) {
        // Example: an area at x 1920 with scale 2 maps pixel x 2020 to 1920 + 100 / 2 = 1970.
        points = {area->pixels.x + (pixels.x - area->pixels.x) / area->scale,
                  area->pixels.y + (pixels.y - area->pixels.y) / area->scale};
    }
    return {points.x - m_primaryOrigin.x, points.y - m_primaryOrigin.y};
}

Rect RootSpaceMapping::toSnapshot(const Rect& pixels) const {
    const Rect r = pixels.standardized();
    const Area* area = areaAt(r.origin());
    // A corner outside every area leaves the size unscaled.
    const double scale = area ? area->scale : 1;
    const Point origin = pointToSnapshot(r.origin());
    return {origin.x, origin.y, r.width / scale, r.height / scale};
}
