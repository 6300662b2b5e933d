/*
 * Lists the notch tab families and pairs each one with its lowercase raw text, one pair per case,
 * in declaration order.
 */
#pragma once

#include "KestovarCore/RawEnum.h"

// The notch tab family of a module.
enum class ModuleGroup {
    agents,
    code,
    // This is also the group a module reports when it does not override group().
    none,
    system,
};

template <>
struct RawCases<ModuleGroup> {
    static constexpr std::array kCases{
        std::pair{ModuleGroup::agents, std::string_view{"agents"}},
        std::pair{ModuleGroup::code, std::string_view{"code"}},
        std::pair{ModuleGroup::none, std::string_view{"none"}},
        std::pair{ModuleGroup::system, std::string_view{"system"}},
    };
};
