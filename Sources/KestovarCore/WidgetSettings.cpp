/*
 * Maps widget settings to and from a JSON object holding an isEnabled boolean and an options
 * object of strings.
 */
#include "KestovarCore/WidgetSettings.h"

#include "KestovarCore/JsonAccess.h"

std::optional<WidgetSettings> WidgetSettings::fromJson(const nlohmann::json& json) {
    const auto isEnabled = JsonAccess::boolean(json, "isEnabled");
    const auto* options = JsonAccess::object(json, "options");
    if (!isEnabled || !options) {
        return std::nullopt;
    }
    WidgetSettings settings{*isEnabled, {}};
    // One non-string option value rejects the whole object instead of being skipped.
    for (const auto& [key, value] : options->items()) {
        if (!value.is_string()) {
            return std::nullopt;
        }
        settings.options.emplace(key, value.get<std::string>());
    }
    return settings;
}

nlohmann::json WidgetSettings::toJson() const {
    // An explicit object keeps empty options serialised as {} rather than null.
    nlohmann::json optionsJson = nlohmann::json::object();
    for (const auto& [key, value] : options) {
        optionsJson[key] = value;
    }
    return {{"isEnabled", isEnabled}, {"options", std::move(optionsJson)}};
}
