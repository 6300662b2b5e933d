/*
 * Converts typed preference values to and from the tagged JSON form {"type", "value"}.
 * `toTaggedJson` takes the tag from `typeName` and encodes the payload recursively. `fromTagged`
 * reads the tag and hands the payload to `fromPayload`, which calls back into `fromTagged` for
 * each list or map element with the depth one higher. Both directions use the same eight tag
 * names, so anything written reads back except a non-finite real.
 */
#include "KestovarCore/Preferences/UserDefaultsValue.h"

#include "KestovarCore/Base64.h"
#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/ReferenceDate.h"

#include <cmath>

namespace {

// Nested lists and maps deeper than this are refused rather than recursed into.
constexpr int kMaxDepth = 64;

// Merges the lambdas given to `std::visit` into one callable with one overload per variant
// alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

std::optional<UserDefaultsValue> fromTagged(const nlohmann::json& json, int depth);

std::optional<UserDefaultsValue> fromPayload(std::string_view type, const nlohmann::json& payload,
                                             int depth) {
    if (type == "boolean" && payload.is_boolean()) {
        return UserDefaultsValue(payload.get<bool>());
    }
    // nlohmann keeps non-negative integers as unsigned; one above INT64_MAX, such as 2^63, is
    // refused rather than wrapped to a negative value.
    if (type == "integer" && (payload.is_number_integer())) {
        if (payload.is_number_unsigned() && payload.get<std::uint64_t>() > INT64_MAX) {
            return std::nullopt;
        }
        return UserDefaultsValue(payload.get<std::int64_t>());
    }
    // Any JSON number is accepted as a real, so {"type":"real","value":3} reads as 3.0.
    if (type == "real" && payload.is_number()) {
        return UserDefaultsValue(payload.get<double>());
    }
    if (type == "string" && payload.is_string()) {
        return UserDefaultsValue(payload.get<std::string>());
    }
    if (type == "data" && payload.is_string()) {
        if (auto bytes = Base64::decode(payload.get_ref<const std::string&>())) {
            return UserDefaultsValue::data(std::move(*bytes));
        }
        return std::nullopt;
    }
    // Seconds since the reference date, possibly fractional; when `ReferenceDate::timePoint`
    // answers nothing, the whole entry is unreadable.
    if (type == "date" && payload.is_number()) {
        if (auto date = ReferenceDate::timePoint(payload.get<double>())) {
            return UserDefaultsValue(*date);
        }
        return std::nullopt;
    }
    // Tested only after the scalar types, so a scalar at depth 64 still reads while a list or map
    // there is refused; depth counts from 0 at the top entry.
    if (depth >= kMaxDepth) {
        return std::nullopt;
    }
    if (type == "array" && payload.is_array()) {
        UserDefaultsValue::List list;
        for (const auto& element : payload) {
            auto value = fromTagged(element, depth + 1);
            // One bad element rejects the whole list, so a partly read array is never stored.
            if (!value) {
                return std::nullopt;
            }
            list.push_back(std::move(*value));
        }
        return UserDefaultsValue(std::move(list));
    }
    if (type == "dictionary" && payload.is_object()) {
        UserDefaultsValue::Map map;
        for (const auto& [key, element] : payload.items()) {
            auto value = fromTagged(element, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // Keys are unique in a parsed JSON object, so emplace never drops one here.
            map.emplace(key, std::move(*value));
        }
        return UserDefaultsValue(std::move(map));
    }
    return std::nullopt;
}

std::optional<UserDefaultsValue> fromTagged(const nlohmann::json& json, int depth) {
    const auto type = JsonAccess::string(json, "type");
    const auto* payload = JsonAccess::member(json, "value");
    // Both members are required; any other members beside them are ignored.
    if (!type || !payload) {
        return std::nullopt;
    }
    return fromPayload(*type, *payload, depth);
}

} // namespace

std::string_view UserDefaultsValue::typeName() const {
    return std::visit(Overloaded{
                          [](bool) { return std::string_view("boolean"); },
                          [](std::int64_t) { return std::string_view("integer"); },
                          [](double) { return std::string_view("real"); },
                          [](const std::string&) { return std::string_view("string"); },
                          [](const Data&) { return std::string_view("data"); },
                          [](const Date&) { return std::string_view("date"); },
                          [](const List&) { return std::string_view("array"); },
                          [](const Map&) { return std::string_view("dictionary"); },
                      },
                      m_value);
}

nlohmann::json UserDefaultsValue::toTaggedJson() const {
    nlohmann::json payload =
        std::visit(Overloaded{
                       [](bool value) { return nlohmann::json(value); },
                       [](std::int64_t value) { return nlohmann::json(value); },
                       // JSON has no NaN or infinity; such a real reads back as absent.
                       [](double value) {
                           // NaN, for example, is stored as {"type":"real","value":null}; on
                           // reading, null is not a number, so the entry fails and
                           // `FileUserDefaults` keeps it as raw JSON.
                           return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
                       },
                       [](const std::string& text) { return nlohmann::json(text); },
                       [](const Data& data) { return nlohmann::json(Base64::encode(data.bytes)); },
                       [](const Date& date) { return nlohmann::json(ReferenceDate::seconds(date)); },
                       [](const List& list) {
                           nlohmann::json array = nlohmann::json::array();
                           for (const auto& element : list) {
                               array.push_back(element.toTaggedJson());
                           }
                           return array;
                       },
                       [](const Map& map) {
                           nlohmann::json object = nlohmann::json::object();
                           for (const auto& [key, element] : map) {
                               // Elements are tagged one by one, so nested values keep their own
                               // types.
                               object[key] = element.toTaggedJson();
                           }
                           return object;
                       },
                   },
                   m_value);
    return {{"type", std::string(typeName())}, {"value", std::move(payload)}};
}

std::optional<UserDefaultsValue> UserDefaultsValue::fromTaggedJson(const nlohmann::json& json) {
    return fromTagged(json, 0);
}
