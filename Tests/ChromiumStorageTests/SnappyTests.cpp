#include "BuiltInModules/ChromiumStorage/Snappy.h"

#include "LevelDBWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ReaderFailure = ByteReader::Failure;
using SnappyFailure = Snappy::Failure;

std::string text(const Bytes& data) {
    return std::string(data.begin(), data.end());
}

Snappy::Error failureOf(const Bytes& block) {
    auto result = Snappy::decompress(block);
    EXPECT_FALSE(result);
    return result ? Snappy::Error{} : result.error();
}

TEST(SnappyTests, LiteralsOfEveryLengthForm) {
    // Length in the tag, then in one extra byte (0xF0) and in four (0xFC).
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x03, 0x08, 'x', 'y', 'z'})), "xyz");
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x03, 0xF0, 0x02, 'x', 'y', 'z'})), "xyz");
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x03, 0xFC, 0x02, 0x00, 0x00, 0x00, 'x', 'y', 'z'})), "xyz");
    EXPECT_EQ(failureOf(Bytes{0x03, 0xFC, 0x02, 0x00, 0x00}), Snappy::Error(ReaderFailure::truncated));
    EXPECT_EQ(failureOf(Bytes{0x03, 0x08, 'x', 'y'}), Snappy::Error(ReaderFailure::truncated));
}

TEST(SnappyTests, CopiesOfEachOffsetWidth) {
    // One-byte offset: "a" then a copy of 5 at offset 1 repeats the "a".
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x06, 0x00, 'a', 0x05, 0x01})), "aaaaaa");
    // An offset equal to the output length copies from the first byte.
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x06, 0x04, 'a', 'b', 0x01, 0x02})), "ababab");
    // Two-byte offset: copy 8 at offset 4.
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x0C, 0x0C, 'a', 'b', 'c', 'd', 0x1E, 0x04, 0x00})),
              "abcdabcdabcd");
    // Four-byte offset: copy 3 at offset 4.
    EXPECT_EQ(text(*Snappy::decompress(Bytes{0x07, 0x0C, 'a', 'b', 'c', 'd', 0x0B, 0x04, 0x00, 0x00, 0x00})),
              "abcdabc");
    // The one-byte form keeps offset bits 8 to 10 in the tag: offset 300 = 0x100 | 44.
    Bytes block{0xB0, 0x02};                 // 304
    block.insert(block.end(), {0xF0, 0xFF}); // a 256-byte literal
    for (int i = 0; i < 256; ++i) {
        block.push_back(static_cast<std::uint8_t>(i));
    }
    block.insert(block.end(), {0xAC, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                               0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                               0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22,
                               0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B}); // a 44-byte literal
    block.insert(block.end(), {0x21, 44});                                             // copy 4 at offset 300
    auto output = Snappy::decompress(block);
    ASSERT_TRUE(output);
    ASSERT_EQ(output->size(), 304u);
    EXPECT_EQ((Bytes(output->end() - 4, output->end())), (Bytes{0, 1, 2, 3}));
}

TEST(SnappyTests, EmptyInputs) {
    EXPECT_EQ(failureOf(Bytes{}), Snappy::Error(ReaderFailure::truncated));
    auto empty = Snappy::decompress(Bytes{0x00});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(SnappyTests, DeclaredLengthCeiling) {
    // 67,108,864 passes the ceiling (and then ends short); one more is refused
    // before the garbage behind it is looked at.
    EXPECT_EQ(failureOf(Bytes{0x80, 0x80, 0x80, 0x20}), Snappy::Error(SnappyFailure::lengthMismatch));
    EXPECT_EQ(failureOf(Bytes{0x81, 0x80, 0x80, 0x20, 0xFF}), Snappy::Error(SnappyFailure::tooLarge));
    EXPECT_EQ(failureOf(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
              Snappy::Error(SnappyFailure::tooLarge));
}

TEST(SnappyTests, BadOffsets) {
    EXPECT_EQ(failureOf(Bytes{0x06, 0x00, 'a', 0x05, 0x00}), Snappy::Error(SnappyFailure::badOffset));
    EXPECT_EQ(failureOf(Bytes{0x06, 0x00, 'a', 0x05, 0x02}), Snappy::Error(SnappyFailure::badOffset));
    EXPECT_EQ(failureOf(Bytes{0x04, 0x01, 0x01}),
              Snappy::Error(SnappyFailure::badOffset)); // nothing produced yet
    EXPECT_EQ(failureOf(Bytes{0x06, 0x00, 'a', 0x05}), Snappy::Error(ReaderFailure::truncated));
    EXPECT_EQ(failureOf(Bytes{0x06, 0x00, 'a', 0x0B, 0x01, 0x00}), Snappy::Error(ReaderFailure::truncated));
}

TEST(SnappyTests, LengthMismatch) {
    // One byte too many fails at once, before the cut-off tag behind it.
    EXPECT_EQ(failureOf(Bytes{0x05, 0x00, 'a', 0x05, 0x01, 0xFC}),
              Snappy::Error(SnappyFailure::lengthMismatch));
    EXPECT_EQ(failureOf(Bytes{0x01, 0x04, 'a', 'b', 0xFC}), Snappy::Error(SnappyFailure::lengthMismatch));
    // One byte short fails at the end.
    EXPECT_EQ(failureOf(Bytes{0x03, 0x04, 'a', 'b'}), Snappy::Error(SnappyFailure::lengthMismatch));
}

TEST(SnappyTests, RoundTripsWrittenBlocks) {
    std::string source;
    for (int i = 0; source.size() < 200'000; ++i) {
        source += "{\"state\":{\"unreadIds\":[\"local_" + std::to_string(i % 97) + "\"]}}";
        source += static_cast<char>(i * 31);
    }
    const Bytes data(source.begin(), source.end());
    const Bytes compressed = LevelDBWriter::snappyCompress(data);
    EXPECT_LT(compressed.size(), data.size() / 2);
    EXPECT_EQ(*Snappy::decompress(compressed), data);
    EXPECT_EQ(*Snappy::decompress(LevelDBWriter::snappyLiterals(data)), data);
}

} // namespace
