#pragma once

#include <algorithm>

// What capsules and rings share: fusing needs at least two members, and an
// expansion outside 0…1 (or NaN) is pinned to that range.
namespace FusedExpansion {

inline constexpr int kMinimumCount = 2;

inline double clamped(double expansion) {
    return expansion > 0 ? std::min(expansion, 1.0) : 0.0;
}

} // namespace FusedExpansion
