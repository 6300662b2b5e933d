/*
 * Encodes bytes three at a time into four alphabet characters. Decoding goes through a 256-entry
 * table built at compile time, in which every byte outside the alphabet maps to -1, and padding is
 * accepted only in the final group.
 */
#include "KestovarCore/Base64.h"

#include <array>
#include <cstdint>

namespace Base64 {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeReverse() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr auto kReverse = makeReverse();

} // namespace

std::string encode(std::string_view bytes) {
    std::string text;
    // Four characters for each started group of three bytes; for example, 4 bytes reserve 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                    static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]))
                                        << 8 |
                                    static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    // One or two leftover bytes are zero-filled on the right. For example, the single byte 0xFF
    // gives group 0xFF0000 and indexes 63 and 48, so the output is "/w==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Counts '=' in the last two places: "xy==" gives 2 and "xyz=" gives 1. An '=' anywhere
        // else reaches the table lookup and is rejected.
        const std::size_t padding =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4 - padding; ++j) {
            const std::int8_t value = kReverse[static_cast<unsigned char>(text[i + j])];
            if (value < 0) {
                return std::nullopt;
            }
            group |= static_cast<std::uint32_t>(value) << (18 - 6 * j);
        }
        // Rejects text whose dropped bits are not zero, so each byte string has exactly one
        // accepted encoding. "/x==" would also give 0xFF, but its group 0xFF1000 fails here.
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0)) {
            return std::nullopt;
        }
        bytes += static_cast<char>(group >> 16 & 0xff);
        if (padding < 2) {
            bytes += static_cast<char>(group >> 8 & 0xff);
        }
        if (padding < 1) {
            bytes += static_cast<char>(group & 0xff);
        }
    }
    return bytes;
}

} // namespace Base64
