/*
 * Reads and writes the notch settings as a JSON object. fromJson starts from the default
 * preferences and replaces only the members that are present and well formed, so a partial or
 * damaged file still yields settings. It refuses only input that is not an object. toJson writes
 * every field, memberOrder always as an object and the choice fields through their raw names.
 */
#include "KestovarCore/NotchPreferences.h"

#include "KestovarCore/JsonAccess.h"

namespace {

template <typename E>
void decodeChoice(const nlohmann::json& json, std::string_view key, E& field) {
    if (const auto* value = JsonAccess::member(json, key)) {
        // A missing member or an unknown raw value keeps the field's current default.
        field = fromRawJson<E>(*value).value_or(field);
    }
}

// Every value must be an array of strings; otherwise nothing.
std::optional<std::map<std::string, std::vector<std::string>>> decodeMemberOrder(const nlohmann::json& json) {
    const auto* object = JsonAccess::object(json, "memberOrder");
    if (!object) {
        return std::nullopt;
    }
    std::map<std::string, std::vector<std::string>> order;
    for (const auto& [key, value] : object->items()) {
        auto members = JsonAccess::stringArray(*object, key);
        if (!members) {
            // One bad value discards the whole map, not just that tab, and the default memberOrder
            // stays.
            return std::nullopt;
        }
        order.emplace(key, std::move(*members));
    }
    return order;
}

} // namespace

std::optional<NotchPreferences> NotchPreferences::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    NotchPreferences preferences;
    preferences.smartOrdering =
        JsonAccess::boolean(json, "smartOrdering").value_or(preferences.smartOrdering);
    if (auto tabs = JsonAccess::stringArray(json, "tabOrder")) {
        preferences.tabOrder = std::move(*tabs);
    }
    if (auto order = decodeMemberOrder(json)) {
        preferences.memberOrder = std::move(*order);
    }
    if (auto hidden = JsonAccess::stringArray(json, "hiddenInNotch")) {
        // The decoded array is copied element by element into hiddenInNotch's own container type.
        preferences.hiddenInNotch = {hidden->begin(), hidden->end()};
    }
    preferences.showsSystemStrip =
        JsonAccess::boolean(json, "showsSystemStrip").value_or(preferences.showsSystemStrip);
    decodeChoice(json, "restingTabs", preferences.restingTabs);
    decodeChoice(json, "opensOn", preferences.opensOn);
    decodeChoice(json, "restingStyle", preferences.restingStyle);
    return preferences;
}

nlohmann::json NotchPreferences::toJson() const {
    // Starting from an explicit object means an empty map is written as {} rather than null.
    nlohmann::json order = nlohmann::json::object();
    for (const auto& [tab, members] : memberOrder) {
        order[tab] = members;
    }
    return {
        {"smartOrdering", smartOrdering},       {"tabOrder", tabOrder},
        {"memberOrder", std::move(order)},      {"hiddenInNotch", hiddenInNotch},
        {"showsSystemStrip", showsSystemStrip}, {"restingTabs", rawJson(restingTabs)},
        {"opensOn", rawJson(opensOn)},          {"restingStyle", rawJson(restingStyle)},
    };
}
