#pragma once

#include "KestovarCore/XdgPaths.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts crash capture writes for an exception, with personal data cut
// out of the reason: home folders become "~", temporary folders "<tmp>" and
// quoted text an ellipsis.
namespace CrashReportText {

constexpr std::size_t kReasonLimit = 2000;     // bytes of redacted reason
constexpr std::size_t kStackLineLimit = 80;    // lines
constexpr std::size_t kStackSymbolLimit = 300; // characters per line

// The user's own home and temporary folders, which need not have the usual
// names ("/root", a TMPDIR under /scratch). Absolute, without a trailing
// "/"; empty when unknown or "/".
struct PersonalPaths {
    std::string home;
    std::string temporary;

    // HOME and TMPDIR.
    static PersonalPaths fromEnvironment(const XdgPaths::Environment& environment);
    static PersonalPaths fromProcessEnvironment();

    bool operator==(const PersonalPaths&) const = default;
};

// The header, the redacted reason ("(none)" without one), the first 80 stack
// symbols on one line each, the recent log lines ("unavailable (lock busy)"
// when absent) and an end line; every line ends with a line feed.
std::string exceptionBlock(std::string_view header, std::optional<std::string_view> reason,
                           std::span<const std::string> symbols,
                           const std::optional<std::vector<std::string>>& recent,
                           const PersonalPaths& paths = {});

// Writes the redacted `text` into `into[from, to)` and returns the position
// after the last byte written. A cut output never splits a character and ends
// with "…" when that fits. Allocates nothing.
std::size_t redact(std::string_view text, char* into, std::size_t from, std::size_t to,
                   const PersonalPaths& paths = {}) noexcept;
// At most `limit` bytes of redacted text.
std::string redacted(std::string_view text, std::int64_t limit, const PersonalPaths& paths = {});
// Line breaks shown as " ⏎ ", cut to `limit` characters plus "…".
std::string singleLine(std::string_view text, std::int64_t limit);

} // namespace CrashReportText
