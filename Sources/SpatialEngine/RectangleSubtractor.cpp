/*
 * Computes free space by cutting each removed rectangle, in turn, out of every current free piece.
 * A piece the cut overlaps is replaced by up to four strips; a piece it misses is kept as is.
 * Strips under 1 point in either direction are dropped, and the final filter applies the same size
 * rule to whatever remains.
 */
#include "SpatialEngine/RectangleSubtractor.h"

#include <algorithm>

namespace {

// Slivers under a point would only produce useless candidates.
bool isUsable(const Rect& r) {
    return r.width >= 1 && r.height >= 1;
}

void appendIfUsable(std::vector<Rect>& into, const Rect& strip) {
    if (isUsable(strip)) {
        into.push_back(strip);
    }
}

} // namespace

namespace RectangleSubtractor {

std::vector<Rect> subtract(const std::vector<Rect>& removed, const Rect& area) {
    // Standardising gives negative-size inputs positive width and height before any intersection.
    std::vector<Rect> free{area.standardized()};
    std::vector<Rect> next;
    for (const Rect& raw : removed) {
        const Rect cut = raw.standardized();
        next.clear();
        for (const Rect& f : free) {
            const auto shared = f.intersection(cut);
            // Pieces that only touch the cut along an edge share no area and carry over whole.
            if (!shared || shared->isEmpty()) {
                next.push_back(f);
                continue;
            }
            const Rect& i = *shared;
            // Example: piece 0,0,100,100 cut by 40,40,20,20 gives top 0,0,100,40, bottom
            // 0,60,100,40, left 0,40,40,20 and right 60,40,40,20.
            appendIfUsable(next, {f.minX(), f.minY(), f.width, i.minY() - f.minY()});
            appendIfUsable(next, {f.minX(), i.maxY(), f.width, f.maxY() - i.maxY()});
            appendIfUsable(next, {f.minX(), i.minY(), i.minX() - f.minX(), i.height});
            appendIfUsable(next, {i.maxX(), i.minY(), f.maxX() - i.maxX(), i.height});
        }
        free.swap(next);
    }
    // This catches an area under 1 point that no cut ever split.
    std::erase_if(free, [](const Rect& r) { return !isUsable(r); });
    return free;
}

} // namespace RectangleSubtractor
