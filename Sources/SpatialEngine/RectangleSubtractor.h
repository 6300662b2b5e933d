#pragma once

#include "KestovarCore/Geometry.h"

#include <vector>

namespace RectangleSubtractor {

// The parts of `area` not covered by any of `removed`, as non-overlapping
// rectangles at least 1 point in each direction. Each cut splits a free
// rectangle into full-width strips above and below the cut and cut-high strips
// to its left and right, in that order.
std::vector<Rect> subtract(const std::vector<Rect>& removed, const Rect& area);

} // namespace RectangleSubtractor
