/*
 * The frontmost process and its display name, which may be absent; two values compare equal when
 * every member is equal.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FrontmostApplication {
    std::int32_t processID = 0;
    std::optional<std::string> localizedName;

    friend bool operator==(const FrontmostApplication&, const FrontmostApplication&) = default;
};
