#pragma once

#include <string>
#include <string_view>

// Repair of UTF-8 from outside (process output, agents' files) before it is
// parsed or shown.
namespace Utf8 {

bool isValid(std::string_view bytes);

// `bytes` with every invalid sequence replaced by U+FFFD, one replacement per
// maximal subpart as the WHATWG/Unicode decoders do: a character cut off at
// the end costs one U+FFFD, a stray byte one each. Valid text is unchanged.
std::string repair(std::string_view bytes);

} // namespace Utf8
