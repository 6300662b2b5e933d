#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One value kept in the user defaults, with its type, so that a boolean, a
// number, a text, raw bytes and a date never read as one another.
class UserDefaultsValue {
public:
    using Date = std::chrono::system_clock::time_point;
    // Raw bytes, told apart from text.
    struct Data {
        std::string bytes;
        friend bool operator==(const Data&, const Data&) = default;
    };
    using List = std::vector<UserDefaultsValue>;
    using Map = std::map<std::string, UserDefaultsValue>;

    UserDefaultsValue(bool value) : m_value(value) {}
    UserDefaultsValue(int value) : m_value(std::int64_t{value}) {}
    UserDefaultsValue(std::int64_t value) : m_value(value) {}
    UserDefaultsValue(double value) : m_value(value) {}
    UserDefaultsValue(std::string text) : m_value(std::move(text)) {}
    UserDefaultsValue(const char* text) : m_value(std::string(text)) {}
    UserDefaultsValue(Data data) : m_value(std::move(data)) {}
    UserDefaultsValue(Date date) : m_value(date) {}
    UserDefaultsValue(List list) : m_value(std::move(list)) {}
    UserDefaultsValue(Map map) : m_value(std::move(map)) {}

    static UserDefaultsValue data(std::string bytes) { return Data{std::move(bytes)}; }

    // The value when it has type T, else null.
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&m_value);
    }

    // "boolean", "integer", "real", "string", "data", "date", "array" or "dictionary".
    std::string_view typeName() const;

    // The tagged form {"type": ..., "value": ...}: data as Base64, dates as
    // seconds since the reference date.
    nlohmann::json toTaggedJson() const;
    // Nothing when the tag is unknown or any part does not match it.
    static std::optional<UserDefaultsValue> fromTaggedJson(const nlohmann::json& json);

    friend bool operator==(const UserDefaultsValue&, const UserDefaultsValue&) = default;

private:
    std::variant<bool, std::int64_t, double, std::string, Data, Date, List, Map> m_value;
};
