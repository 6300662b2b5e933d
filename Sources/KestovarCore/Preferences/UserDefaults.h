#pragma once

#include "KestovarCore/Preferences/UserDefaultsValue.h"
#include "KestovarCore/Result.h"

#include <optional>
#include <string>
#include <string_view>

// One domain of small persistent preferences, key to typed value. The typed
// readers answer nothing when the key is missing or holds another type, so a
// text never reads as a date. Implementations guard their state with one lock.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<UserDefaultsValue> value(std::string_view key) const = 0;
    // Replaces the key's value; a persistent domain stores it at once and keeps
    // it pending when that fails, for `synchronize()` to try again.
    virtual void set(std::string_view key, UserDefaultsValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Writes out whatever is pending; the error says why it could not.
    virtual Result<void> synchronize() = 0;

    // Also true for a stored entry that this build cannot read.
    virtual bool contains(std::string_view key) const { return value(key).has_value(); }

    std::optional<bool> boolean(std::string_view key) const { return typed<bool>(key); }
    std::optional<std::int64_t> integer(std::string_view key) const { return typed<std::int64_t>(key); }
    std::optional<std::string> string(std::string_view key) const { return typed<std::string>(key); }
    // The bytes of a data value.
    std::optional<std::string> data(std::string_view key) const {
        auto data = typed<UserDefaultsValue::Data>(key);
        return data ? std::optional(std::move(data->bytes)) : std::nullopt;
    }
    std::optional<UserDefaultsValue::Date> date(std::string_view key) const {
        return typed<UserDefaultsValue::Date>(key);
    }

private:
    template <typename T>
    std::optional<T> typed(std::string_view key) const {
        const auto stored = value(key);
        if (const T* typedValue = stored ? stored->get<T>() : nullptr) {
            return *typedValue;
        }
        return std::nullopt;
    }
};
