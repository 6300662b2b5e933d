#pragma once

#include "KestovarCore/RawEnum.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The settings that belong to one display, kept by display id in the
// settings document, also while the display is disconnected.
struct DisplaySettings {
    enum class Visibility { followsFocus, always };

    std::string lastKnownName;
    std::vector<std::string> disabledWidgetIDs; // module ids; order matters for equality
    Visibility visibility = Visibility::followsFocus;

    // Tolerant key by key; nothing only when `json` is not an object.
    static std::optional<DisplaySettings> fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;

    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

template <>
struct RawCases<DisplaySettings::Visibility> {
    static constexpr std::array kCases{
        std::pair{DisplaySettings::Visibility::followsFocus, std::string_view{"followsFocus"}},
        std::pair{DisplaySettings::Visibility::always, std::string_view{"always"}},
    };
};

// Looked up in KestovarCore's string table at each call.
std::string displayName(DisplaySettings::Visibility visibility);
