#pragma once

#include <optional>
#include <string>
#include <string_view>

// Standard Base64 (RFC 4648, "+" and "/", padded) for bytes kept in text files.
namespace Base64 {

std::string encode(std::string_view bytes);

// Strict: padding required, no white space, no other alphabet, and the unused
// bits of the last group must be zero; nothing otherwise.
std::optional<std::string> decode(std::string_view text);

} // namespace Base64
