#pragma once

#include "KestovarCore/RawEnum.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The user's choices for the notch strip, stored under "notch" in the
// settings document. Tab keys and module ids are plain text and may name
// modules that are not registered; they are kept as they are.
struct NotchPreferences {
    enum class RestingTabs { one, two };
    enum class NotchOpening { hover, click };
    enum class RestingStyle { automatic, strip };

    bool smartOrdering = true;
    std::vector<std::string> tabOrder;
    std::map<std::string, std::vector<std::string>> memberOrder; // tab key to module ids
    std::set<std::string> hiddenInNotch;
    bool showsSystemStrip = true;
    RestingTabs restingTabs = RestingTabs::two;
    NotchOpening opensOn = NotchOpening::hover;
    RestingStyle restingStyle = RestingStyle::automatic;

    // Tolerant key by key; nothing only when `json` is not an object.
    static std::optional<NotchPreferences> fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;

    friend bool operator==(const NotchPreferences&, const NotchPreferences&) = default;
};

template <>
struct RawCases<NotchPreferences::RestingTabs> {
    static constexpr std::array kCases{
        std::pair{NotchPreferences::RestingTabs::one, std::string_view{"one"}},
        std::pair{NotchPreferences::RestingTabs::two, std::string_view{"two"}},
    };
};

template <>
struct RawCases<NotchPreferences::NotchOpening> {
    static constexpr std::array kCases{
        std::pair{NotchPreferences::NotchOpening::hover, std::string_view{"hover"}},
        std::pair{NotchPreferences::NotchOpening::click, std::string_view{"click"}},
    };
};

template <>
struct RawCases<NotchPreferences::RestingStyle> {
    static constexpr std::array kCases{
        std::pair{NotchPreferences::RestingStyle::automatic, std::string_view{"automatic"}},
        std::pair{NotchPreferences::RestingStyle::strip, std::string_view{"strip"}},
    };
};
