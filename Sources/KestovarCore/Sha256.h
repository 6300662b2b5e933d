#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4) through OpenSSL.
namespace Sha256 {

using Digest = std::array<std::uint8_t, 32>;

Digest digest(std::string_view bytes);

// 64 lower-case hexadecimal digits; the first 2n digits are the first n bytes.
std::string hex(std::string_view bytes);

// Lower-case hexadecimal of any digest (or prefix of one).
std::string toHex(const std::uint8_t* bytes, std::size_t count);

} // namespace Sha256
