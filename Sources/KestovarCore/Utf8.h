#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Repair of UTF-8 from outside (process output, agents' files) before it is
// parsed or shown.
namespace Utf8 {

bool isValid(std::string_view bytes);

// `bytes` with every invalid sequence replaced by U+FFFD, one replacement per
// maximal subpart as the WHATWG/Unicode decoders do: a character cut off at
// the end costs one U+FFFD, a stray byte one each. Valid text is unchanged.
std::string repair(std::string_view bytes);

// One decoded scalar and the bytes it came from; an invalid sequence is
// U+FFFD covering its maximal subpart.
struct ScalarSpan {
    char32_t scalar = 0;
    std::size_t offset = 0;
    std::size_t length = 0;

    bool operator==(const ScalarSpan&) const = default;
};

// The scalars of `bytes`, decoded with the same replacement rule as `repair`.
std::vector<char32_t> scalars(std::string_view bytes);
std::vector<ScalarSpan> scalarSpans(std::string_view bytes);

// Appends the UTF-8 form of `scalar`; surrogates and values past U+10FFFF
// become U+FFFD.
void append(std::string& text, char32_t scalar);

} // namespace Utf8
