#pragma once

#include <optional>
#include <string>
#include <vector>

// One choice of a module setting: `id` is what the settings store keeps.
struct ModuleSettingOption {
    std::string id{};
    std::string title{};

    bool operator==(const ModuleSettingOption&) const = default;
};

// A single choice among listed options, the only kind of module setting.
struct ModuleSetting {
    std::string id{};
    std::string title{};
    std::optional<std::string> explanation{};
    std::vector<ModuleSettingOption> options{};
    std::string defaultOptionID{};

    bool operator==(const ModuleSetting&) const = default;
};
