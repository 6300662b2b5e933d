/*
 * Names the six module states and pairs each with its raw text for the RawEnum helpers, so a state
 * converts to and from a string.
 */
#pragma once

#include "KestovarCore/RawEnum.h"

// A module's overall condition. Ranking weights do not follow this order.
enum class ModuleState { quiet, active, success, attention, critical, unavailable };

template <>
struct RawCases<ModuleState> {
    // Each raw string spells its enumerator's name exactly, case included, in declaration order.
    static constexpr std::array kCases{
        std::pair{ModuleState::quiet, std::string_view{"quiet"}},
        std::pair{ModuleState::active, std::string_view{"active"}},
        std::pair{ModuleState::success, std::string_view{"success"}},
        std::pair{ModuleState::attention, std::string_view{"attention"}},
        std::pair{ModuleState::critical, std::string_view{"critical"}},
        std::pair{ModuleState::unavailable, std::string_view{"unavailable"}},
    };
};
