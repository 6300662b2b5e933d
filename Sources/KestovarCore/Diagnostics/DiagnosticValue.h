#pragma once

#include "KestovarCore/Diagnostics/DiagnosticLiteral.h"
#include "KestovarCore/RawEnum.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeinfo>

// The only kind of value written after "=" in a log line. Every constructor
// passes only what is safe by its form (a number, a yes/no, a short id, a
// member of a fixed list, a case or type name) and turns anything else into
// a fixed word, so titles, prompts, commands, paths and error messages never
// reach the log. There is deliberately no constructor from run-time text
// except `audited`, which is for texts the program composes itself.
//
// `caseName` knows every choice with `RawCases` (their raw texts are their
// case names). Other types, and errors whose case carries a payload, opt in
// through functions found by argument-dependent lookup:
//   std::string_view diagnosticCaseName(const T&);   // the case's name
//   int diagnosticErrorCode(const T&);               // optional, for errors
class DiagnosticValue {
public:
    static constexpr std::size_t kNameLimit = 40;
    static constexpr std::size_t kShortIDLength = 8;
    static constexpr std::size_t kAuditedLimit = 600;

    // A literal value: `{"mode", "auto"}` in a field list.
    DiagnosticValue(DiagnosticLiteral literal) : m_rendered(literal.text()) {}

    static DiagnosticValue token(DiagnosticLiteral literal) { return DiagnosticValue(literal); }
    // Absent: "none"; a safe name (1 to 40 of A-Z a-z 0-9 - . _): itself; else "other".
    static DiagnosticValue name(std::optional<std::string_view> text);
    // Absent or empty: "none"; else the first 8 user-perceived characters when
    // all their scalars are ASCII letters, digits, "-" or "_"; else "other".
    static DiagnosticValue shortID(std::optional<std::string_view> text);
    // The part before the first ":" as a safe name; "plain" without ":".
    static DiagnosticValue kindOfID(std::string_view id);
    // An allowed entry (exact match) with spaces as "_"; absent: "none"; else "other".
    static DiagnosticValue oneOf(std::optional<std::string_view> text,
                                 std::initializer_list<DiagnosticLiteral> allowed);
    static DiagnosticValue oneOf(std::optional<std::string_view> text,
                                 std::span<const DiagnosticLiteral> allowed);
    template <typename T>
    static DiagnosticValue caseName(const T& value);
    // The error's type and case or code; never its message.
    template <typename E>
    static DiagnosticValue errorKind(const E& error);
    static DiagnosticValue errorKind(const std::exception& error);
    static DiagnosticValue errorKind(const std::error_code& error);
    static DiagnosticValue errorKind(const std::exception_ptr& error);
    // Only for text the program composes itself: line breaks become spaces,
    // cut to 600 user-perceived characters.
    static DiagnosticValue audited(std::string_view text);
    static DiagnosticValue count(std::int64_t value);
    static DiagnosticValue milliseconds(std::int64_t value);
    static DiagnosticValue bytes(std::int64_t value);
    static DiagnosticValue boolean(bool value);
    // Whole numbers, halves away from zero; non-finite or >= 1e9 in magnitude gives 0.
    static DiagnosticValue size(double width, double height);

    static bool isSafeName(std::string_view text);
    // The innermost name of a type ("Failure" for `Store::Failure`), without
    // template arguments; "Error" when that is not a safe name.
    static std::string errorTypeName(const std::type_info& type);
    // The same innermost name, whatever characters it holds.
    static std::string innermostTypeName(const std::type_info& type);

    const std::string& rendered() const { return m_rendered; }
    bool operator==(const DiagnosticValue&) const = default;

private:
    struct Checked {};
    DiagnosticValue(Checked, std::string rendered) : m_rendered(std::move(rendered)) {}
    static DiagnosticValue typedCode(std::string type, std::int64_t code);

    std::string m_rendered;
};

template <typename T>
DiagnosticValue DiagnosticValue::caseName(const T& value) {
    if constexpr (requires { diagnosticCaseName(value); }) {
        std::string_view label = diagnosticCaseName(value);
        return isSafeName(label) ? DiagnosticValue(Checked{}, std::string(label)) : DiagnosticValue("other");
    } else if constexpr (requires { RawCases<T>::kCases; }) {
        std::string_view label = rawValue(value);
        return isSafeName(label) ? DiagnosticValue(Checked{}, std::string(label)) : DiagnosticValue("other");
    } else {
        // A record: its type name, as its description would start.
        static_assert(std::is_class_v<T> && !std::is_convertible_v<T, std::string_view>,
                      "give the choice a diagnosticCaseName(); texts go through name()");
        std::string type = innermostTypeName(typeid(T));
        return isSafeName(type) ? DiagnosticValue(Checked{}, std::move(type)) : DiagnosticValue("other");
    }
}

template <typename E>
DiagnosticValue DiagnosticValue::errorKind(const E& error) {
    if constexpr (std::is_base_of_v<std::exception, E>) {
        return errorKind(static_cast<const std::exception&>(error));
    } else if constexpr (std::is_enum_v<E>) {
        // A choice without payload: its type and its number.
        return typedCode(errorTypeName(typeid(E)), static_cast<std::int64_t>(error));
    } else {
        std::string type = errorTypeName(typeid(E));
        if constexpr (requires { diagnosticCaseName(error); }) {
            // A choice whose case carries a payload: its type and case label.
            if (std::string_view label = diagnosticCaseName(error); isSafeName(label)) {
                return DiagnosticValue(Checked{}, type + "." + std::string(label));
            }
        }
        if constexpr (requires { diagnosticErrorCode(error); }) {
            return typedCode(std::move(type), diagnosticErrorCode(error));
        }
        return typedCode(std::move(type), 1);
    }
}
