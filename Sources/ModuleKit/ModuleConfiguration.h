#pragma once

#include <map>
#include <string>
#include <string_view>

// The option values chosen for one module in Settings: setting id to option id.
struct ModuleConfiguration {
    std::map<std::string, std::string, std::less<>> values{};

    // The stored value, or `fallback` when the setting has none. The value is
    // not checked against the setting's options: each caller names its default.
    std::string value(std::string_view settingID, std::string_view fallback) const;

    bool operator==(const ModuleConfiguration&) const = default;
};

// Module id to that module's configuration, as the settings store builds it.
using ModuleConfigurations = std::map<std::string, ModuleConfiguration, std::less<>>;
