#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// User-perceived characters (extended grapheme clusters) of UTF-8 text.
// Wherever Kestovar counts, cuts or pads characters it means these, never
// bytes or UTF-16 units. Invalid UTF-8 counts as U+FFFD per bad sequence.
namespace GraphemeText {

std::size_t count(std::string_view text);

// Every user-perceived character of `text`, in order, as views into `text`.
std::vector<std::string_view> clusters(std::string_view text);

// The first `n` user-perceived characters of `text`.
std::string prefix(std::string_view text, std::size_t n);

// `text` when it has at most `limit` characters; otherwise its first
// `limit - 1` characters followed by "…" (limit 0 gives "").
std::string clip(std::string_view text, std::size_t limit);

// Splits on every line-break form: LF, CR, CRLF, VT, FF, U+0085, U+2028 and
// U+2029. A trailing break yields a trailing empty line.
std::vector<std::string> splitLines(std::string_view text);

} // namespace GraphemeText
