/*
 * Checks how BuildSDK reads the GNU ABI tag from ELF note bytes and formats it as a dotted
 * version. NoteBytes builds notes in the linker's layout, so tests can mix notes, change the owner
 * or OS, or damage the sizes, showing that abiTag then returns nothing rather than reading past
 * the bytes. The packed value keeps the major version in bits 16 and up, the minor in bits 8 to 15
 * and the patch in the low byte, each clamped to its field.
 */
#include "KestovarCore/Diagnostics/BuildSDK.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <algorithm>
#include <vector>

namespace {

// One note as the linker lays it out: three words, then the owner and the
// description, each padded to four bytes.
class NoteBytes {
public:
    // Words are written in host byte order, and the description size is its word count times four.
    NoteBytes& note(std::string owner, std::uint32_t type, std::vector<std::uint32_t> description) {
        word(static_cast<std::uint32_t>(owner.size()));
        word(static_cast<std::uint32_t>(description.size() * 4));
        word(type);
        for (char c : owner) {
            m_bytes.push_back(static_cast<std::byte>(c));
        }
        // Pads the owner, including its trailing NUL, to a four-byte boundary before the
        // description starts.
        while (m_bytes.size() % 4 != 0) {
            m_bytes.push_back(std::byte{0});
        }
        for (std::uint32_t value : description) {
            word(value);
        }
        return *this;
    }
    NoteBytes& word(std::uint32_t value) {
        std::byte raw[4];
        std::memcpy(raw, &value, 4);
        m_bytes.insert(m_bytes.end(), raw, raw + 4);
        return *this;
    }
    std::span<const std::byte> bytes() const { return m_bytes; }
    // Mutable access lets a test truncate or otherwise damage the bytes.
    std::vector<std::byte>& raw() { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};

// Owner name with its terminating NUL, four bytes long, as notes store it.
const std::string kGnu("GNU\0", 4);

TEST(BuildSDKTests, APatchOfZeroIsLeftOut) {
    // A zero patch is dropped; 26<<16 | 2<<8 | 3 gives 26.2.3.
    EXPECT_EQ(BuildSDK::format(26 << 16 | 2 << 8), "26.2");
    EXPECT_EQ(BuildSDK::format(26 << 16 | 2 << 8 | 3), "26.2.3");
    EXPECT_EQ(BuildSDK::format(3 << 16 | 2 << 8), "3.2");
    // Zero still prints both major and minor.
    EXPECT_EQ(BuildSDK::format(0), "0.0");
    EXPECT_EQ(BuildSDK::format(0xFFFFFFFF), "65535.255.255");
}

TEST(BuildSDKTests, FindsTheLinuxAbiTagAmongOtherNotes) {
    NoteBytes notes;
    notes.note(kGnu, NT_GNU_BUILD_ID, {0x11111111, 0x22222222, 0x33333333})
        .note(kGnu, NT_GNU_ABI_TAG, {0, 3, 2, 0});
    // The build-id note is skipped. The tag's words are OS, major, minor and patch, so {0, 3, 2,
    // 0} gives 3<<16 | 2<<8.
    EXPECT_EQ(BuildSDK::abiTag(notes.bytes()), 3u << 16 | 2u << 8);

    NoteBytes large;
    large.note(kGnu, NT_GNU_ABI_TAG, {0, 70000, 300, 7});
    // Oversized parts clamp to their field: 70000 becomes 0xFFFF and 300 becomes 0xFF.
    EXPECT_EQ(BuildSDK::abiTag(large.bytes()), 0xFFFFu << 16 | 0xFFu << 8 | 7u);
}

TEST(BuildSDKTests, NotesWithoutALinuxAbiTagGiveNothing) {
    EXPECT_EQ(BuildSDK::abiTag({}), std::nullopt);

    NoteBytes otherOs;
    otherOs.note(kGnu, NT_GNU_ABI_TAG, {1, 3, 2, 0}); // GNU Hurd
    EXPECT_EQ(BuildSDK::abiTag(otherOs.bytes()), std::nullopt);

    NoteBytes otherOwner;
    otherOwner.note(std::string("GNV\0", 4), NT_GNU_ABI_TAG, {0, 3, 2, 0});
    EXPECT_EQ(BuildSDK::abiTag(otherOwner.bytes()), std::nullopt);

    NoteBytes shortDescription;
    // Three description words are too few for a tag.
    shortDescription.note(kGnu, NT_GNU_ABI_TAG, {0, 3, 2});
    EXPECT_EQ(BuildSDK::abiTag(shortDescription.bytes()), std::nullopt);
}

TEST(BuildSDKTests, DamagedNotesGiveNothingAndReadNoFurther) {
    NoteBytes truncated;
    truncated.note(kGnu, NT_GNU_ABI_TAG, {0, 3, 2, 0});
    // Dropping the last byte leaves the description short of its declared size.
    truncated.raw().resize(truncated.raw().size() - 1);
    EXPECT_EQ(BuildSDK::abiTag(truncated.bytes()), std::nullopt);

    NoteBytes hugeSizes;
    // Sizes near 2^32 must not wrap the offset arithmetic back into range.
    hugeSizes.word(0xFFFFFFFF).word(0xFFFFFFFF).word(NT_GNU_ABI_TAG);
    EXPECT_EQ(BuildSDK::abiTag(hugeSizes.bytes()), std::nullopt);

    NoteBytes hugeDescription;
    // A plausible owner size with a huge description size still gives nothing.
    hugeDescription.word(4).word(0xFFFFFFF0).word(NT_GNU_ABI_TAG).word(0x00554E47);
    EXPECT_EQ(BuildSDK::abiTag(hugeDescription.bytes()), std::nullopt);

    NoteBytes headerOnly;
    // Two header words alone are too short to hold a note.
    headerOnly.word(4).word(16);
    EXPECT_EQ(BuildSDK::abiTag(headerOnly.bytes()), std::nullopt);
}

TEST(BuildSDKTests, TheRunningExecutableCarriesItsAbiTag) {
    // Reads the tag from the test binary itself, so the binary must carry an ABI tag note.
    const std::optional<std::string> version = BuildSDK::mainExecutable();
    ASSERT_TRUE(version.has_value());
    // Only what `format` writes: two or three numbers.
    const auto dots = std::count(version->begin(), version->end(), '.');
    EXPECT_TRUE(dots == 1 || dots == 2) << *version;
    EXPECT_TRUE(std::all_of(version->begin(), version->end(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9');
    })) << *version;
}

} // namespace
