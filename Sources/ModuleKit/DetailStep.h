#pragma once

#include "KestovarCore/RawEnum.h"

#include <optional>
#include <string>
#include <string_view>

// A named step with its state, for example one check of a build.
struct DetailStep {
    enum class State { passed, running, failed, pending, skipped, working };

    // Space, U+00B7 MIDDLE DOT, space.
    static constexpr std::string_view kDetailSeparator = " \u00b7 ";

    std::string id{};
    std::string name{};
    State state = State::pending;
    // A short addition shown after the name.
    std::optional<std::string> detail{};
    // Never part of `line`.
    std::optional<std::string> note{};

    // The name, then the separator and the detail when there is one.
    std::string line() const;

    bool operator==(const DetailStep&) const = default;
};

template <>
struct RawCases<DetailStep::State> {
    static constexpr std::array kCases{
        std::pair{DetailStep::State::passed, std::string_view{"passed"}},
        std::pair{DetailStep::State::running, std::string_view{"running"}},
        std::pair{DetailStep::State::failed, std::string_view{"failed"}},
        std::pair{DetailStep::State::pending, std::string_view{"pending"}},
        std::pair{DetailStep::State::skipped, std::string_view{"skipped"}},
        std::pair{DetailStep::State::working, std::string_view{"working"}},
    };
};
