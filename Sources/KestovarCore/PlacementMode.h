#pragma once

#include "KestovarCore/RawEnum.h"

#include <string>
#include <string_view>

// The user's choice of where widgets stand on a display; stored by its raw text.
enum class PlacementMode { automatic, leftRail, rightRail, topIsland, floatingChip, hidden };

template <>
struct RawCases<PlacementMode> {
    static constexpr std::array kCases{
        std::pair{PlacementMode::automatic, std::string_view{"automatic"}},
        std::pair{PlacementMode::leftRail, std::string_view{"leftRail"}},
        std::pair{PlacementMode::rightRail, std::string_view{"rightRail"}},
        std::pair{PlacementMode::topIsland, std::string_view{"topIsland"}},
        std::pair{PlacementMode::floatingChip, std::string_view{"floatingChip"}},
        std::pair{PlacementMode::hidden, std::string_view{"hidden"}},
    };
};

// Looked up in KestovarCore's string table at each call.
std::string displayName(PlacementMode mode);
