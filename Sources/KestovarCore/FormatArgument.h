/*
 * Holds one printf-style argument as text, a 64-bit integer or a double, converting implicitly
 * from the usual C++ types.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// One argument of a printf-style format of a localised text.
struct FormatArgument {
    std::variant<std::string, std::int64_t, double> value;

    FormatArgument(std::string text) : value(std::move(text)) {}
    FormatArgument(std::string_view text) : value(std::string(text)) {}
    // A null pointer becomes empty text, since std::string cannot be built from null.
    FormatArgument(const char* text) : value(std::string(text ? text : "")) {}
    // bool and char are kept out of the integer constructor, so they never turn silently into
    // numbers.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArgument(T number)
        : value(static_cast<std::int64_t>(number)) {}
    template <std::floating_point T>
    FormatArgument(T number) : value(static_cast<double>(number)) {}

    friend bool operator==(const FormatArgument&, const FormatArgument&) = default;
};
