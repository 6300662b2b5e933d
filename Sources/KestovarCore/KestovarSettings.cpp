/*
 * Converts KestovarSettings to and from JSON and answers per-display questions. Decoding starts
 * from a default-constructed value and overwrites a field only when its member decodes, through
 * helpers for raw-valued enums, booleans and maps of records; encoding writes each field back
 * under the same key in the shape the decoders read. The query methods combine the global
 * visibility, each display's entry and each widget's entry to decide which widget is enabled where
 * and which displays get a surface. The displayName overloads map enum cases to labels looked up
 * in the string table.
 */
#include "KestovarCore/KestovarSettings.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Strings.h"

#include <algorithm>

namespace {

// Pinned only for a lone, well-formed "pinned"; any other form follows focus.
KestovarSettings::Visibility decodeVisibility(const nlohmann::json& json) {
    // The "followsFocus" key wins even when "pinned" is also present, and a non-object value also
    // follows focus.
    if (!json.is_object() || json.contains("followsFocus")) {
        return KestovarSettings::Visibility::followsFocus();
    }
    const auto* pinned = JsonAccess::object(json, "pinned");
    // A "pinned" member without a string displayID falls back to following focus.
    const auto displayID = pinned ? JsonAccess::string(*pinned, "displayID") : std::nullopt;
    if (!displayID) {
        return KestovarSettings::Visibility::followsFocus();
    }
    return KestovarSettings::Visibility::pinned(*displayID);
}

nlohmann::json encodeVisibility(const KestovarSettings::Visibility& visibility) {
    if (visibility.pinnedDisplayID) {
        // Writes {"pinned": {"displayID": id}} or {"followsFocus": {}}, the two shapes
        // decodeVisibility reads back.
        return {{"pinned", {{"displayID", *visibility.pinnedDisplayID}}}};
    }
    return {{"followsFocus", nlohmann::json::object()}};
}

// A missing or null member leaves the field untouched; a value that matches no raw case also keeps
// the field's current value.
template <typename E>
void decodeChoice(const nlohmann::json& json, std::string_view key, E& field) {
    if (const auto* value = JsonAccess::member(json, key)) {
        field = fromRawJson<E>(*value).value_or(field);
    }
}

// A missing or non-boolean member keeps the field's default.
void decodeBoolean(const nlohmann::json& json, std::string_view key, bool& field) {
    field = JsonAccess::boolean(json, key).value_or(field);
}

// A map of records; one member that fails to decode empties the whole map.
template <typename Record>
std::map<std::string, Record> decodeMap(const nlohmann::json& json, std::string_view key) {
    // A missing or non-object member gives an empty map.
    const auto* object = JsonAccess::object(json, key);
    if (!object) {
        return {};
    }
    std::map<std::string, Record> records;
    for (const auto& [id, value] : object->items()) {
        auto record = Record::fromJson(value);
        if (!record) {
            // One bad record discards the records already decoded, so the result is never a
            // partial map.
            return {};
        }
        records.emplace(id, std::move(*record));
    }
    return records;
}

template <typename Record>
nlohmann::json encodeMap(const std::map<std::string, Record>& records) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, record] : records) {
        object[id] = record.toJson();
    }
    return object;
}

} // namespace

std::optional<KestovarSettings> KestovarSettings::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    KestovarSettings settings;
    // A present but malformed visibility decodes to following focus, which is also the default.
    if (const auto* visibility = JsonAccess::member(json, "visibility")) {
        settings.visibility = decodeVisibility(*visibility);
    }
    decodeChoice(json, "placementMode", settings.placementMode);
    decodeChoice(json, "hoverBehavior", settings.hoverBehavior);
    decodeChoice(json, "bubbleSize", settings.bubbleSize);
    decodeBoolean(json, "hidesWhenActiveWindowIsFullScreen", settings.hidesWhenActiveWindowIsFullScreen);
    decodeBoolean(json, "hidesWhenScreenIsLocked", settings.hidesWhenScreenIsLocked);
    decodeBoolean(json, "launchesAtLogin", settings.launchesAtLogin);
    decodeBoolean(json, "reducesMotion", settings.reducesMotion);
    decodeChoice(json, "questionSound", settings.questionSound);
    if (const auto* language = JsonAccess::member(json, "language")) {
        // The decoded optional is assigned as is, so an unrecognised value leaves the language
        // absent, meaning it follows the system.
        settings.language = fromRawJson<AppLanguage>(*language);
    }
    settings.displays = decodeMap<DisplaySettings>(json, "displays");
    settings.widgets = decodeMap<WidgetSettings>(json, "widgets");
    if (const auto* notch = JsonAccess::member(json, "notch")) {
        // A notch member that fails to decode resets to default preferences.
        settings.notch = NotchPreferences::fromJson(*notch).value_or(NotchPreferences{});
    }
    decodeBoolean(json, "usesAppleIntelligence", settings.usesAppleIntelligence);
    decodeBoolean(json, "verboseLogging", settings.verboseLogging);
    decodeBoolean(json, "groupsDravennSessions", settings.groupsDravennSessions);
    return settings;
}

nlohmann::json KestovarSettings::toJson() const {
    nlohmann::json json = {
        {"visibility", encodeVisibility(visibility)},
        {"placementMode", rawJson(placementMode)},
        {"hoverBehavior", rawJson(hoverBehavior)},
        {"bubbleSize", rawJson(bubbleSize)},
        {"hidesWhenActiveWindowIsFullScreen", hidesWhenActiveWindowIsFullScreen},
        {"hidesWhenScreenIsLocked", hidesWhenScreenIsLocked},
        {"launchesAtLogin", launchesAtLogin},
        {"reducesMotion", reducesMotion},
        {"questionSound", rawJson(questionSound)},
        {"displays", encodeMap(displays)},
        {"widgets", encodeMap(widgets)},
        {"notch", notch.toJson()},
        {"usesAppleIntelligence", usesAppleIntelligence},
        {"verboseLogging", verboseLogging},
        {"groupsDravennSessions", groupsDravennSessions},
    };
    // Written only when set, so an absent language round-trips as absent.
    if (language) {
        json["language"] = rawJson(*language);
    }
    return json;
}

DisplaySettings KestovarSettings::displaySettings(const std::string& displayID) const {
    const auto it = displays.find(displayID);
    // Returns a copy; an unknown display gets a default-constructed entry.
    return it != displays.end() ? it->second : DisplaySettings{};
}

WidgetSettings KestovarSettings::widgetSettings(const std::string& moduleID) const {
    const auto it = widgets.find(moduleID);
    return it != widgets.end() ? it->second : WidgetSettings{};
}

DisplaySettings::Visibility KestovarSettings::visibilityOn(const std::string& displayID) const {
    const auto it = displays.find(displayID);
    // A display without an entry follows focus.
    return it != displays.end() ? it->second.visibility : DisplaySettings::Visibility::followsFocus;
}

bool KestovarSettings::isWidgetEnabled(const std::string& moduleID, const std::string& displayID) const {
    // A widget disabled globally is off on every display, whatever the display's own list says.
    if (const auto it = widgets.find(moduleID); it != widgets.end() && !it->second.isEnabled) {
        return false;
    }
    const auto display = displays.find(displayID);
    // Without a display entry, every widget that is not disabled globally is enabled there.
    if (display == displays.end()) {
        return true;
    }
    const auto& disabled = display->second.disabledWidgetIDs;
    return std::find(disabled.begin(), disabled.end(), moduleID) == disabled.end();
}

bool KestovarSettings::allowsSurface(const std::string& displayID) const {
    // Unpinned, every display is allowed; pinned, only the matching id is.
    return !visibility.pinnedDisplayID || *visibility.pinnedDisplayID == displayID;
}

std::vector<std::string>
KestovarSettings::displaysToRender(const std::string& activeDisplayID, const std::vector<std::string>& among,
                                   const std::vector<std::string>& moduleIDs,
                                   const std::optional<std::string>& fullScreenDisplayID) const {
    // Filters run in order: full-screen display, pin, at least one enabled module, then active or
    // "always". Example: among {A, B}, active A, B set to always, no pin gives {A, B}; pinned to A
    // gives {A}. Empty moduleIDs give nothing.
    std::vector<std::string> shown;
    for (const std::string& id : among) {
        if (fullScreenDisplayID && *fullScreenDisplayID == id) {
            continue;
        }
        if (!allowsSurface(id)) {
            continue;
        }
        const bool anyEnabled =
            std::any_of(moduleIDs.begin(), moduleIDs.end(),
                        [&](const std::string& module) { return isWidgetEnabled(module, id); });
        if (!anyEnabled) {
            continue;
        }
        if (id == activeDisplayID || visibilityOn(id) == DisplaySettings::Visibility::always) {
            shown.push_back(id);
        }
    }
    return shown;
}

std::string displayName(KestovarSettings::HoverBehavior behavior) {
    switch (behavior) {
    case KestovarSettings::HoverBehavior::expands:
        return KestovarCore::t("Expand and show details");
    case KestovarSettings::HoverBehavior::staysCompact:
        return KestovarCore::t("Stay compact");
    }
    // Reached only for a value outside the listed cases; it yields an empty label.
    return {};
}

std::string displayName(KestovarSettings::BubbleSize size) {
    switch (size) {
    case KestovarSettings::BubbleSize::small:
        return KestovarCore::t("Small");
    case KestovarSettings::BubbleSize::medium:
        return KestovarCore::t("Medium");
    case KestovarSettings::BubbleSize::large:
        return KestovarCore::t("Large");
    }
    return {};
}

std::string displayName(KestovarSettings::AlertSound sound) {
    switch (sound) {
    case KestovarSettings::AlertSound::none:
        return KestovarCore::t("Off");
    case KestovarSettings::AlertSound::tink:
        return KestovarCore::t("Discreet");
    case KestovarSettings::AlertSound::submarine:
        return KestovarCore::t("Noticeable");
    case KestovarSettings::AlertSound::sosumi:
        return KestovarCore::t("Hard to miss");
    }
    return {};
}
