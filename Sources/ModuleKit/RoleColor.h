#pragma once

#include "KestovarCore/RawEnum.h"

#include <optional>
#include <string_view>

// The colour an agent session carries, as the agent names it. The program
// never picks one itself.
enum class RoleColor {
    red,
    blue,
    green,
    yellow,
    purple,
    orange,
    pink,
    cyan,
};

template <>
struct RawCases<RoleColor> {
    static constexpr std::array kCases{
        std::pair{RoleColor::red, std::string_view{"red"}},
        std::pair{RoleColor::blue, std::string_view{"blue"}},
        std::pair{RoleColor::green, std::string_view{"green"}},
        std::pair{RoleColor::yellow, std::string_view{"yellow"}},
        std::pair{RoleColor::purple, std::string_view{"purple"}},
        std::pair{RoleColor::orange, std::string_view{"orange"}},
        std::pair{RoleColor::pink, std::string_view{"pink"}},
        std::pair{RoleColor::cyan, std::string_view{"cyan"}},
    };
};

// A colour name as session data holds it, in any letter case; `fromRaw` takes
// only the exact raw text.
std::optional<RoleColor> roleColorFromName(std::optional<std::string_view> name);
