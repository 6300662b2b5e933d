#pragma once

#include <concepts>
#include <utility>
#include <variant>

// A value or the reason there is none. The readers of this module never
// throw: every failure travels back to the caller in one of these.
template <typename T, typename E>
class Expected {
public:
    template <typename U>
    requires(std::convertible_to<U, T> && !std::convertible_to<U, E>) Expected(U&& value)
        : m_state(std::in_place_index<0>, std::forward<U>(value)) {}

    template <typename U>
    requires(std::convertible_to<U, E> && !std::convertible_to<U, T>) Expected(U&& error)
        : m_state(std::in_place_index<1>, E(std::forward<U>(error))) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    // Only valid when hasValue() / !hasValue() respectively.
    T& value() { return *std::get_if<0>(&m_state); }
    const T& value() const { return *std::get_if<0>(&m_state); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return *std::get_if<1>(&m_state); }

    bool operator==(const Expected&) const = default;

private:
    std::variant<T, E> m_state;
};
