#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tolerant reading of outside JSON: a missing, null or mistyped member is
// absent, and nothing here throws.
namespace JsonAccess {

// What a parse does with invalid UTF-8 inside the text.
enum class InvalidUtf8 {
    Reject, // the text is not JSON
    Repair, // each invalid sequence becomes U+FFFD first (`Utf8::repair`)
};

// Parses `text`; nothing when it is not valid JSON.
std::optional<nlohmann::json> parse(std::string_view text, InvalidUtf8 invalid = InvalidUtf8::Reject);

// Parses `text` and answers it only when it is a JSON object.
std::optional<nlohmann::json> parseObject(std::string_view text, InvalidUtf8 invalid = InvalidUtf8::Reject);

// Compact (indent < 0) or pretty-printed text; keys come out sorted. Strings
// holding invalid UTF-8 are written with U+FFFD instead of throwing.
std::string serialize(const nlohmann::json& value, int indent = -1);

// The member `key` of `object` (nullptr when `object` is not an object or the
// member is missing or null).
const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

std::optional<std::string> string(const nlohmann::json& object, std::string_view key);
// Like `string`, but an empty text counts as absent.
std::optional<std::string> nonEmptyString(const nlohmann::json& object, std::string_view key);
std::optional<bool> boolean(const nlohmann::json& object, std::string_view key);
// Integers only; a float with a fractional part or out of range is absent.
std::optional<std::int64_t> integer(const nlohmann::json& object, std::string_view key);
// Any JSON number.
std::optional<double> number(const nlohmann::json& object, std::string_view key);
const nlohmann::json* object(const nlohmann::json& object, std::string_view key);
const nlohmann::json* array(const nlohmann::json& object, std::string_view key);
// An array whose every element is a string; absent when any element is not.
std::optional<std::vector<std::string>> stringArray(const nlohmann::json& object, std::string_view key);

} // namespace JsonAccess
