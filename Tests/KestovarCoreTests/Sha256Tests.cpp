/*
 * Checks Sha256 against known digests, including empty input, a million repeated bytes and bytes
 * with NUL, and checks its hex helpers on raw digests and on prefixes.
 */
#include "KestovarCore/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256Tests, MatchesTheStandardVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    for (const auto& c : {
             Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
             Case{std::string(1000000, 'a'),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
             Case{std::string("\0\xff", 2),
                  "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
         }) {
        // The message shows only the first 16 bytes, so the million-byte input does not flood the
        // output.
        EXPECT_EQ(Sha256::hex(c.input), c.hex) << c.input.substr(0, 16);
    }
}

TEST(Sha256Tests, HexOfDigestBytesAndPrefixes) {
    auto digest = Sha256::digest("abc");
    EXPECT_EQ(digest[0], 0xba);
    EXPECT_EQ(digest[31], 0xad);
    EXPECT_EQ(Sha256::toHex(digest.data(), 8), "ba7816bf8f01cfea");
    // toHex writes two lowercase digits per byte with leading zeros, and a length of zero gives
    // empty text.
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xf0, 0xff};
    EXPECT_EQ(Sha256::toHex(bytes, 4), "000ff0ff");
    EXPECT_EQ(Sha256::toHex(bytes, 0), "");
}

} // namespace
