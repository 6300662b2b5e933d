#pragma once

#include "KestovarCore/RawEnum.h"

#include <string_view>

// The four kinds of position a surface can take.
enum class SurfaceKind { topIsland, leftRail, rightRail, floatingChip };

template <>
struct RawCases<SurfaceKind> {
    static constexpr std::array kCases{
        std::pair{SurfaceKind::topIsland, std::string_view{"topIsland"}},
        std::pair{SurfaceKind::leftRail, std::string_view{"leftRail"}},
        std::pair{SurfaceKind::rightRail, std::string_view{"rightRail"}},
        std::pair{SurfaceKind::floatingChip, std::string_view{"floatingChip"}},
    };
};

// Fixed texts, never looked up in a string table.
constexpr std::string_view displayName(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::topIsland:
        return "Top island";
    case SurfaceKind::leftRail:
        return "Rail esquerdo";
    case SurfaceKind::rightRail:
        return "Rail direito";
    case SurfaceKind::floatingChip:
        return "Chip";
    }
    return {};
}
