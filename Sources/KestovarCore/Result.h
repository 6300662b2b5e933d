#pragma once

#include "KestovarCore/IoError.h"

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

// A value or the reason there is none. `return value;` or `return error;`
// both convert; `Result<void>` is success by default (`return {};`).
// Reading `value()` of a failure or `error()` of a success is a programming
// error (asserted).
template <typename T, typename E = IoError>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return *std::get_if<0>(&m_state);
    }
    const T& value() const& {
        assert(ok());
        return *std::get_if<0>(&m_state);
    }
    T&& value() && {
        assert(ok());
        return std::move(*std::get_if<0>(&m_state));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const E& error() const {
        assert(!ok());
        return *std::get_if<1>(&m_state);
    }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    bool operator==(const Result&) const = default;

private:
    std::variant<T, E> m_state;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    const E& error() const {
        assert(!ok());
        return *m_error;
    }

    bool operator==(const Result&) const = default;

private:
    std::optional<E> m_error;
};
