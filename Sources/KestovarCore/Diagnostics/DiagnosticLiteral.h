#pragma once

#include <string_view>

// A text fixed in the code: an event name, a field key or a literal value.
// The constructor runs at compile time, so nothing read at run time (a title,
// a path, a command) can ever pass for one.
class DiagnosticLiteral {
public:
    consteval DiagnosticLiteral(const char* text) : m_text(text) {}

    constexpr std::string_view text() const { return m_text; }

private:
    std::string_view m_text;
};
