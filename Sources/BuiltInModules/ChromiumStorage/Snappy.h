#pragma once

#include "BuiltInModules/ChromiumStorage/ByteReader.h"

#include <cstdint>
#include <variant>

// Decompression of the Snappy raw block format; nothing here compresses.
namespace Snappy {

enum class Failure {
    badOffset,      // a copy offset of 0 or reaching before the output's start
    lengthMismatch, // the output grows past, or ends short of, the declared length
    tooLarge,       // the declared length exceeds kMaxLength
};
using Error = std::variant<Failure, ByteReader::Failure>;

// 64 MiB: bounds the one allocation that a corrupt length field can ask for.
inline constexpr std::uint64_t kMaxLength = 67'108'864;

// Decodes one whole block; a failure abandons it with no partial output.
::Result<Bytes, Error> decompress(ByteView block);

} // namespace Snappy
