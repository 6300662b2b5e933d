#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Closed choices stored and exchanged by a raw text. An enum opts in by
// specialising `RawCases` beside its declaration:
//
//   template <> struct RawCases<PlacementMode> {
//       static constexpr std::array kCases{std::pair{PlacementMode::automatic,
//       std::string_view{"automatic"}}, ...};
//   };
//
// The order of `kCases` is the order of `allCases`. Raw texts match exactly
// and case-sensitively.
template <typename E>
struct RawCases;

template <typename E>
constexpr auto allCases() {
    std::array<E, RawCases<E>::kCases.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = RawCases<E>::kCases[i].first;
    }
    return cases;
}

template <typename E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [candidate, raw] : RawCases<E>::kCases) {
        if (candidate == value) {
            return raw;
        }
    }
    return {};
}

template <typename E>
constexpr std::optional<E> fromRaw(std::string_view raw) {
    for (const auto& [candidate, text] : RawCases<E>::kCases) {
        if (text == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}

// JSON form: the raw text as a JSON string.
template <typename E>
nlohmann::json rawJson(E value) {
    return std::string(rawValue(value));
}

// The case whose raw text `json` holds; nothing for any other JSON value.
template <typename E>
std::optional<E> fromRawJson(const nlohmann::json& json) {
    if (!json.is_string()) {
        return std::nullopt;
    }
    return fromRaw<E>(json.get_ref<const std::string&>());
}
