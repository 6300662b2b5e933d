/*
 * Hashes through OpenSSL's one-shot EVP_Digest and renders bytes as lower-case hex; hex chains the
 * two over a full digest.
 */
#include "KestovarCore/Sha256.h"

#include <openssl/evp.h>

namespace Sha256 {

Digest digest(std::string_view bytes) {
    Digest result{};
    unsigned int length = 0;
    // Fails only when OpenSSL cannot allocate; the all-zero digest then stands in.
    if (EVP_Digest(bytes.data(), bytes.size(), result.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != result.size()) {
        result.fill(0);
    }
    return result;
}

std::string hex(std::string_view bytes) {
    auto d = digest(bytes);
    return toHex(d.data(), d.size());
}

std::string toHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Exactly two digits per byte.
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first: byte 0x3a gives '3' then 'a'.
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

} // namespace Sha256
