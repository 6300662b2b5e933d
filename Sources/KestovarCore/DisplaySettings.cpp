/*
 * Converts one display's settings to and from JSON, and gives the user-facing text for each
 * visibility option.
 */
#include "KestovarCore/DisplaySettings.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Strings.h"

// A key that reads as absent keeps its default: an empty name, no disabled widgets, and
// followsFocus. An unrecognised visibility value also gives followsFocus.
std::optional<DisplaySettings> DisplaySettings::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    DisplaySettings settings;
    settings.lastKnownName = JsonAccess::string(json, "lastKnownName").value_or("");
    settings.disabledWidgetIDs =
        JsonAccess::stringArray(json, "disabledWidgetIDs").value_or(std::vector<std::string>{});
    if (const auto* visibility = JsonAccess::member(json, "visibility")) {
        settings.visibility = fromRawJson<Visibility>(*visibility).value_or(Visibility::followsFocus);
    }
    return settings;
}

nlohmann::json DisplaySettings::toJson() const {
    // Visibility is written as its raw string ("followsFocus" or "always"), which fromJson reads
    // back.
    return {
        {"lastKnownName", lastKnownName},
        {"disabledWidgetIDs", disabledWidgetIDs},
        {"visibility", rawJson(visibility)},
    };
}

std::string displayName(DisplaySettings::Visibility visibility) {
    switch (visibility) {
    case DisplaySettings::Visibility::followsFocus:
        return KestovarCore::t("Only when this display has focus");
    case DisplaySettings::Visibility::always:
        return KestovarCore::t("Always visible");
    }
    // Reached only for a value outside the two enumerators.
    return {};
}
