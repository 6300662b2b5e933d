#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

// The settings of one module's widget, kept by module id in the settings document.
struct WidgetSettings {
    bool isEnabled = true;                      // on every display, less each display's disabled widgets
    std::map<std::string, std::string> options; // handed to the module as its configuration

    // Strict: both members with their types, or nothing.
    static std::optional<WidgetSettings> fromJson(const nlohmann::json& json);
    nlohmann::json toJson() const;

    friend bool operator==(const WidgetSettings&, const WidgetSettings&) = default;
};
