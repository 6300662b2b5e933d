/*
 * Tests the cursor over a byte view. A read either succeeds and advances, or fails as truncated
 * and leaves the offset where it was. Little-endian reads put the first byte lowest and keep at
 * most eight bytes. Varints decode seven bits per byte up to ten bytes. length() clamps a decoded
 * varint to the int64 maximum, so a later bytes() call rejects it instead of overflowing.
 */
#include "BuiltInModules/ChromiumStorage/ByteReader.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Failure = ByteReader::Failure;

TEST(ByteReaderTests, BytesAdvanceOnlyOnSuccess) {
    const Bytes data{1, 2, 3};
    ByteReader reader(data);

    // A zero-length read succeeds with an empty view and does not move the cursor.
    auto none = reader.bytes(0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(reader.offset(), 0);

    // Negative, past-the-end and int64-max lengths all fail as truncated, and none of them moves
    // the offset.
    EXPECT_EQ(reader.bytes(-1).error(), Failure::truncated);
    EXPECT_EQ(reader.bytes(4).error(), Failure::truncated);
    EXPECT_EQ(reader.bytes(std::numeric_limits<std::int64_t>::max()).error(), Failure::truncated);
    EXPECT_EQ(reader.offset(), 0);

    auto two = reader.bytes(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->data(), data.data()); // a view, not a copy
    EXPECT_EQ(reader.offset(), 2);
    EXPECT_EQ(reader.remaining(), 1);
}

TEST(ByteReaderTests, ViewOfASliceCountsFromItsStart) {
    const Bytes data{9, 9, 0x01, 0x02};
    ByteReader reader(ByteView(data).subspan(2));
    // 0x01 + 0x02 × 256 = 513, read from offset 0 of the slice, not from offset 2 of the whole
    // buffer.
    EXPECT_EQ(*reader.littleEndian(2), 513u);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteReaderTests, LittleEndianCombinesFirstByteLowest) {
    const Bytes data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF};
    ByteReader reader(data);
    EXPECT_EQ(*reader.littleEndian(0), 0u);
    EXPECT_EQ(*reader.littleEndian(9), 0x0807060504030201u); // the ninth byte adds nothing
    // All nine bytes were consumed by the previous read, so even one more byte is truncated.
    EXPECT_EQ(reader.littleEndian(1).error(), Failure::truncated);
}

// A case with no value expects failure; the failure defaults to truncated unless a case names
// another.
struct VarintCase {
    const char* name;
    Bytes input;
    std::optional<std::uint64_t> value;
    Failure failure = Failure::truncated;

    // Makes gtest print the case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const VarintCase& c, std::ostream* os) { *os << c.name; }
};

class VarintTests : public testing::TestWithParam<VarintCase> {};

TEST_P(VarintTests, Decodes) {
    const VarintCase& c = GetParam();
    ByteReader reader(c.input);
    auto value = reader.varint();
    if (c.value) {
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, *c.value);
    } else {
        ASSERT_FALSE(value);
        EXPECT_EQ(value.error(), c.failure);
    }
}

// TwoBytes: 0x80 adds nothing but continues, then 0x01 << 7 = 128. TenthByteHighBitsDropped: the
// tenth byte supplies only bit 63, so 0x7F yields 1 << 63. TenContinuationBytes fails as badVarint
// even though an eleventh byte follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, VarintTests,
    testing::Values(VarintCase{"OneByte", {0x7F}, 127}, VarintCase{"TwoBytes", {0x80, 0x01}, 128},
                    VarintCase{"Empty", {}, std::nullopt},
                    VarintCase{"EndsInsideVarint", {0x80, 0x80}, std::nullopt},
                    VarintCase{"TenBytesMax",
                               {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
                               std::numeric_limits<std::uint64_t>::max()},
                    VarintCase{"TenthByteHighBitsDropped",
                               {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7F},
                               std::uint64_t{1} << 63},
                    VarintCase{"TenContinuationBytes",
                               {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
                               std::nullopt,
                               Failure::badVarint}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteReaderTests, HugeLengthIsClampedAndThenRejected) {
    const Bytes data{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0xAA};
    ByteReader reader(data);
    // The ten-byte varint decodes to the uint64 maximum, which length() clamps to the int64
    // maximum.
    auto length = reader.length();
    ASSERT_TRUE(length);
    EXPECT_EQ(*length, std::numeric_limits<std::int64_t>::max());
    // The clamped length is far past the one remaining byte, so bytes() reports truncated instead
    // of wrapping the offset.
    EXPECT_EQ(reader.bytes(*length).error(), Failure::truncated);
}

} // namespace
