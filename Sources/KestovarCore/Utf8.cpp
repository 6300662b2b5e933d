/*
 * Validates, repairs and decodes UTF-8 through one scanner, validSequence, which measures either
 * the well-formed sequence at a position or the maximal invalid subpart to replace. isValid stops
 * at the first failure, repair copies valid runs and emits one U+FFFD per subpart, scalarSpans
 * decodes scalars with their offsets and scalars drops the offsets; append encodes in the other
 * direction.
 */
#include "KestovarCore/Utf8.h"

#include <cstdint>

namespace Utf8 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `pos`, or 0 when the bytes there
// start no valid sequence; `subpart` is then the count of bytes to replace
// with a single U+FFFD (the maximal subpart, at least 1).
std::size_t validSequence(std::string_view bytes, std::size_t pos, std::size_t& subpart) {
    // Bytes are read unsigned so range checks against 0x80 and above hold whatever the signedness
    // of char.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::uint8_t lead = byte(pos);
    subpart = 1;
    if (lead <= 0x7F) {
        return 1;
    }
    std::size_t needed = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    // Leads C0, C1 and F5 to FF, and bare continuation bytes 80 to BF, take the final branch and
    // start nothing.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        lower = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        upper = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        lower = lead == 0xF0 ? 0x90 : 0x80;
        upper = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Only the first continuation byte has narrowed bounds. E0 41 fails at seen 0, so subpart is 1
    // and 41 is then read as ASCII; E2 82 at the end runs out at seen 1, giving subpart 2 and one
    // U+FFFD.
    for (std::size_t seen = 0; seen < needed; ++seen) {
        std::size_t i = pos + 1 + seen;
        if (i >= bytes.size() || byte(i) < lower || byte(i) > upper) {
            subpart = 1 + seen;
            return 0;
        }
        lower = 0x80;
        upper = 0xBF;
    }
    return 1 + needed;
}

} // namespace

bool isValid(std::string_view bytes) {
    std::size_t subpart = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t length = validSequence(bytes, pos, subpart);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::string repair(std::string_view bytes) {
    // Valid input is copied whole without a second scan.
    if (isValid(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() + 8);
    std::size_t subpart = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t length = validSequence(bytes, pos, subpart);
        if (length == 0) {
            text += kReplacement;
            pos += subpart;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

std::vector<ScalarSpan> scalarSpans(std::string_view bytes) {
    std::vector<ScalarSpan> result;
    // At most one span per byte.
    result.reserve(bytes.size());
    std::size_t subpart = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t length = validSequence(bytes, pos, subpart);
        if (length == 0) {
            result.push_back({U'\uFFFD', pos, subpart});
            pos += subpart;
            continue;
        }
        auto lead = static_cast<std::uint8_t>(bytes[pos]);
        // 0x7F >> length keeps the lead's payload bits; for C3 A9, 0xC3 & 0x1F is 3 and (3 << 6) |
        // 0x29 is 0xE9.
        char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            scalar = (scalar << 6) | (static_cast<std::uint8_t>(bytes[pos + i]) & 0x3F);
        }
        result.push_back({scalar, pos, length});
        pos += length;
    }
    return result;
}

std::vector<char32_t> scalars(std::string_view bytes) {
    std::vector<char32_t> result;
    result.reserve(bytes.size());
    for (const ScalarSpan& span : scalarSpans(bytes)) {
        result.push_back(span.scalar);
    }
    return result;
}

void append(std::string& text, char32_t scalar) {
    if ((scalar >= 0xD800 && scalar <= 0xDFFF) || scalar > 0x10FFFF) {
        text += kReplacement;
    } else if (scalar < 0x80) {
        text.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        // 0xE9 encodes back as C0|3 = C3 and 80|29 = A9.
        text.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        text.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

} // namespace Utf8
