/*
 * Wraps nlohmann::json so that nothing throws: parsing reports failure as an empty result, and
 * invalid UTF-8 can first be repaired and the text parsed again. Every typed accessor goes through
 * `member`, which treats a non-object container, a missing key and an explicit null alike. Each
 * accessor then checks the JSON type, so any mismatch gives an empty optional or nullptr.
 * `integer` takes integers, plus floats that are exact whole numbers within int64 range.
 */
#include "KestovarCore/JsonAccess.h"

#include "KestovarCore/Utf8.h"

#include <cmath>
#include <limits>

namespace JsonAccess {

std::optional<nlohmann::json> parse(std::string_view text, InvalidUtf8 invalid) {
    // The repaired text is valid UTF-8, so the recursive call with Reject parses it directly and
    // does not recurse again; `repaired` lives until that call returns.
    if (invalid == InvalidUtf8::Repair && !Utf8::isValid(text)) {
        std::string repaired = Utf8::repair(text);
        return parse(repaired, InvalidUtf8::Reject);
    }
    // With exceptions off, malformed text comes back as a discarded value rather than throwing.
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::optional<nlohmann::json> parseObject(std::string_view text, InvalidUtf8 invalid) {
    auto value = parse(text, invalid);
    if (!value || !value->is_object()) {
        return std::nullopt;
    }
    return value;
}

std::string serialize(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    // An explicit null counts as missing, so {"a": null} reads like {}.
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

std::optional<std::string> string(const nlohmann::json& object, std::string_view key) {
    const auto* m = member(object, key);
    if (!m || !m->is_string()) {
        return std::nullopt;
    }
    return m->get<std::string>();
}

std::optional<std::string> nonEmptyString(const nlohmann::json& object, std::string_view key) {
    auto value = string(object, key);
    if (value && value->empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> boolean(const nlohmann::json& object, std::string_view key) {
    const auto* m = member(object, key);
    if (!m || !m->is_boolean()) {
        return std::nullopt;
    }
    return m->get<bool>();
}

std::optional<std::int64_t> integer(const nlohmann::json& object, std::string_view key) {
    const auto* m = member(object, key);
    if (!m) {
        return std::nullopt;
    }
    // A value above INT64_MAX, such as 9223372036854775808, is held as unsigned and is rejected
    // instead of wrapping negative.
    if (m->is_number_integer()) {
        if (m->is_number_unsigned() &&
            m->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return m->get<std::int64_t>();
    }
    // 3.0 yields 3; 3.5, infinities, NaN and values outside int64 range yield nothing.
    if (m->is_number_float()) {
        double d = m->get<double>();
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

std::optional<double> number(const nlohmann::json& object, std::string_view key) {
    const auto* m = member(object, key);
    if (!m || !m->is_number()) {
        return std::nullopt;
    }
    // Integers are converted to double, so ones beyond 2^53 may lose precision.
    return m->get<double>();
}

const nlohmann::json* object(const nlohmann::json& obj, std::string_view key) {
    const auto* m = member(obj, key);
    return m && m->is_object() ? m : nullptr;
}

const nlohmann::json* array(const nlohmann::json& obj, std::string_view key) {
    const auto* m = member(obj, key);
    return m && m->is_array() ? m : nullptr;
}

std::optional<std::vector<std::string>> stringArray(const nlohmann::json& obj, std::string_view key) {
    const auto* list = array(obj, key);
    if (!list) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    strings.reserve(list->size());
    for (const auto& element : *list) {
        // One non-string element makes the whole result absent; an empty array gives an empty
        // vector.
        if (!element.is_string()) {
            return std::nullopt;
        }
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

} // namespace JsonAccess
