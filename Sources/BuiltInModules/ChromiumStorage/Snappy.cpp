/*
 * Decodes a Snappy raw block: a varint of the uncompressed length, followed by literal and copy
 * elements whose low two tag bits select the kind. Every element appends to one output buffer
 * reserved up front. Each append is checked against the declared length before it happens, so the
 * output never exceeds that length.
 */
#include "BuiltInModules/ChromiumStorage/Snappy.h"

#include <algorithm>

namespace Snappy {

namespace {

enum Element : std::uint8_t { kLiteral = 0, kCopy1 = 1, kCopy2 = 2, kCopy4 = 3 };

// Appends `length` bytes taken `offset` back from the end. A short offset
// repeats the last `offset` bytes, so those copies go byte by byte.
void appendCopy(Bytes& output, std::size_t offset, std::size_t length) {
    // start is valid because decompress rejects an offset of 0 or one above the output size before
    // calling.
    const std::size_t start = output.size() - offset;
    // When the source lies wholly before the end, one copy_n suffices. Otherwise each copy reads
    // bytes it has just written: offset 2 and length 5 on "ab" append "ababa".
    if (offset >= length) {
        const std::size_t end = output.size();
        output.resize(end + length);
        std::copy_n(output.begin() + static_cast<std::ptrdiff_t>(start), length,
                    output.begin() + static_cast<std::ptrdiff_t>(end));
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        output.push_back(output[start + i]);
    }
}

} // namespace

::Result<Bytes, Error> decompress(ByteView block) {
    ByteReader reader(block);
    auto declared = reader.varint();
    if (!declared) {
        return Error(declared.error());
    }
    if (*declared > kMaxLength) {
        return Error(Failure::tooLarge);
    }
    Bytes output;
    output.reserve(static_cast<std::size_t>(*declared));

    while (!reader.atEnd()) {
        const std::uint8_t tag = *reader.littleEndian(1);
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        switch (tag & 3) {
        case kLiteral: {
            // Literal lengths are stored minus one. Tag values 60 to 63 mean the length follows in
            // 1 to 4 little-endian bytes; for example, tag 0xF0 gives 60, so one extra byte holds
            // the length.
            std::uint64_t n = tag >> 2;
            if (n >= 60) {
                auto wide = reader.littleEndian(static_cast<std::int64_t>(n - 59));
                if (!wide) {
                    return Error(wide.error());
                }
                n = *wide;
            }
            auto literal = reader.bytes(static_cast<std::int64_t>(n + 1));
            if (!literal) {
                return Error(literal.error());
            }
            // Checked before appending, so a long literal never grows the output.
            if (literal->size() > *declared - output.size()) {
                return Error(Failure::lengthMismatch);
            }
            output.insert(output.end(), literal->begin(), literal->end());
            break;
        }
        case kCopy1: {
            auto low = reader.littleEndian(1);
            if (!low) {
                return Error(low.error());
            }
            // A one-byte-offset copy keeps length minus 4 in tag bits 2 to 4 and the offset's high
            // 3 bits in bits 5 to 7. For example, tag 0x2D with next byte 0x10 gives length 7 and
            // offset 0x110.
            length = ((tag >> 2) & 7) + 4;
            offset = (static_cast<std::uint64_t>(tag >> 5) << 8) | *low;
            break;
        }
        case kCopy2:
        case kCopy4: {
            auto wide = reader.littleEndian((tag & 3) == kCopy2 ? 2 : 4);
            if (!wide) {
                return Error(wide.error());
            }
            // Longer copies keep length minus one in the upper six tag bits, so at most 64,
            // followed by a 2- or 4-byte offset.
            length = (tag >> 2) + 1;
            offset = *wide;
            break;
        }
        }
        // Literals leave length at 0, so only copies reach these checks.
        if (length > 0) {
            if (offset == 0 || offset > output.size()) {
                return Error(Failure::badOffset);
            }
            if (length > *declared - output.size()) {
                return Error(Failure::lengthMismatch);
            }
            appendCopy(output, static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        }
    }
    if (output.size() != *declared) {
        return Error(Failure::lengthMismatch);
    }
    return output;
}

} // namespace Snappy
