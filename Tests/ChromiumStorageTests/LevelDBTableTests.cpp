/*
 * Exercises LevelDBTable, which reads sorted-table files. newest looks a key up through the
 * footer, the index block and one data block. block reads a block by its handle and checks the
 * trailer, and entries decodes a block's prefix-compressed entries. Files come from
 * LevelDBWriter::Table, or are assembled by hand with tableAround so that single bytes, handles
 * and footers can be made wrong. Failures are compared as Error values that carry a
 * LevelDB::Failure, a Snappy failure or a ByteReader failure.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"

#include "LevelDBWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

using LevelDB::Entry;
using LevelDB::Failure;
using LevelDBTable::BlockHandle;
using LevelDBTable::Error;
using LevelDBWriter::bytes;

Entry putEntry(std::uint64_t sequence, std::string_view value) {
    return {sequence, bytes(value)};
}

// Wraps newest; the result holds either the optional Entry or an Error.
LevelDBTable::Result<std::optional<Entry>> lookup(std::string_view key, const Bytes& file) {
    return LevelDBTable::newest(bytes(key), file);
}

Error errorOf(const LevelDBTable::Result<std::optional<Entry>>& result) {
    EXPECT_FALSE(result);
    // A lookup that wrongly succeeds is already reported by the check above; returning a default
    // Error lets the caller's comparison fail as well, without calling error() on a success.
    return result ? Error{} : result.error();
}

// A table with `count` keys "key00000"... each at sequence 100 + i, in small
// blocks so that it has many data blocks.
Bytes manyKeys(int count, LevelDBWriter::Compression compression) {
    // A 256-byte block target makes the writer flush often, which gives many data blocks and index
    // entries.
    LevelDBWriter::Table table(256, compression);
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "key%05d", i);
        // The sequence is 100 + i, so key00017 is stored at 117.
        table.add(bytes(key), 100 + static_cast<std::uint64_t>(i), bytes(std::string("value of ") + key));
    }
    return table.finish();
}

// A one-data-block table whose index points at `data` (contents + trailer).
Bytes tableAround(const Bytes& dataWithTrailer, std::uint64_t dataSize, std::string_view separator) {
    Bytes handle;
    // Handle at offset 0 with the data size; the size excludes the 5-byte trailer (type byte and
    // checksum).
    LevelDBWriter::appendVarint(handle, 0);
    LevelDBWriter::appendVarint(handle, dataSize);
    const Bytes index =
        LevelDBWriter::block({{LevelDBWriter::internalKey(bytes(separator), 0, 1), handle}}, 1);
    Bytes file = dataWithTrailer;
    const std::uint64_t indexOffset = file.size();
    const Bytes indexWritten = LevelDBWriter::blockWithTrailer(index, 0);
    file.insert(file.end(), indexWritten.begin(), indexWritten.end());
    // The metaindex handle is 0/0, and the index handle size also leaves out the trailer.
    const Bytes tail = LevelDBWriter::footer(0, 0, indexOffset, index.size());
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

TEST(LevelDBTableTests, FindsEveryKeyAcrossManyBlocks) {
    for (auto compression : {LevelDBWriter::Compression::none, LevelDBWriter::Compression::snappy}) {
        const Bytes file = manyKeys(500, compression);
        // First, second, a middle key and the last two keys, so block edges are covered.
        for (int i : {0, 1, 17, 250, 498, 499}) {
            char key[16];
            std::snprintf(key, sizeof key, "key%05d", i);
            auto result = lookup(key, file);
            ASSERT_TRUE(result) << key;
            EXPECT_EQ(*result, putEntry(100 + static_cast<std::uint64_t>(i), std::string("value of ") + key));
        }
        EXPECT_EQ(*lookup("key", file), std::nullopt);       // a prefix of stored keys
        EXPECT_EQ(*lookup("key00001x", file), std::nullopt); // between two keys
        EXPECT_EQ(*lookup("zzz", file), std::nullopt);       // after the last index entry
    }
}

TEST(LevelDBTableTests, NewestVersionIsTheFirstStored) {
    LevelDBWriter::Table table;
    // Both versions of k share the user key; the one at sequence 9 is stored first and is the one
    // returned.
    table.add(bytes("a"), 3, bytes("x")).add(bytes("k"), 9, bytes("nine")).add(bytes("k"), 7, bytes("seven"));
    EXPECT_EQ(*lookup("k", table.finish()), putEntry(9, "nine"));
}

TEST(LevelDBTableTests, NewestDeletionIsAnEntryWithoutValue) {
    LevelDBWriter::Table table;
    table.add(bytes("k"), 12, std::nullopt).add(bytes("k"), 4, bytes("old"));
    EXPECT_EQ(*lookup("k", table.finish()), (Entry{12, std::nullopt}));
}

TEST(LevelDBTableTests, UserKeyIsMatchedWholeNotAsPrefix) {
    LevelDBWriter::Table table;
    // k is a prefix of kk, and each lookup must return only its own key.
    table.add(bytes("k"), 1, bytes("short")).add(bytes("kk"), 2, bytes("long"));
    const Bytes file = table.finish();
    EXPECT_EQ(*lookup("k", file), putEntry(1, "short"));
    EXPECT_EQ(*lookup("kk", file), putEntry(2, "long"));
}

TEST(LevelDBTableTests, NotATable) {
    EXPECT_EQ(errorOf(lookup("k", Bytes{})), Error(Failure::notATable()));
    Bytes table = manyKeys(3, LevelDBWriter::Compression::none);
    // The last 47 bytes are one short of the 48-byte footer.
    EXPECT_EQ(errorOf(lookup("k", Bytes(table.end() - 47, table.end()))), Error(Failure::notATable()));
    Bytes wrongMagic(48, 0);
    // 48 zero bytes have the footer's size but not the magic number.
    EXPECT_EQ(errorOf(lookup("k", wrongMagic)), Error(Failure::notATable()));
    // Flips a bit in the magic number's last byte.
    table.back() ^= 0x01;
    EXPECT_EQ(errorOf(lookup("k", table)), Error(Failure::notATable()));
}

TEST(LevelDBTableTests, BlockTrailerMustFitInTheFile) {
    const Bytes file(100, 0);
    // The 5-byte trailer follows the block, so 0 + 96 + 5 = 101 and 96 + 0 + 5 = 101 both end past
    // a 100-byte file.
    EXPECT_EQ(LevelDBTable::block({0, 96}, file).error(), Error(Failure::corrupt()));
    EXPECT_EQ(LevelDBTable::block({96, 0}, file).error(), Error(Failure::corrupt()));
    // offset + size + 5 would pass the largest int64, so the end has to be checked without
    // overflowing.
    EXPECT_EQ(LevelDBTable::block({std::numeric_limits<std::int64_t>::max() - 2, 1}, file).error(),
              Error(Failure::corrupt()));
    // Even an empty block needs its 5-byte trailer, which is more than 4 bytes.
    EXPECT_EQ(LevelDBTable::block({0, 0}, Bytes(4, 0)).error(), Error(Failure::corrupt()));
}

TEST(LevelDBTableTests, HandlesThatOverflowAreCorrupt) {
    // Index offset 2^63 - 1 with size 1: offset + size passes the largest position.
    Bytes file(64, 0);
    Bytes tail;
    LevelDBWriter::appendVarint(tail, 0);
    LevelDBWriter::appendVarint(tail, 0);
    LevelDBWriter::appendVarint(tail, std::numeric_limits<std::int64_t>::max());
    LevelDBWriter::appendVarint(tail, 1);
    // Pads the four varints to the 40-byte handle area, then the 8-byte magic follows.
    tail.resize(40, 0);
    LevelDBWriter::appendFixed64(tail, LevelDBTable::kMagic);
    file.insert(file.end(), tail.begin(), tail.end());
    EXPECT_EQ(errorOf(lookup("k", file)), Error(Failure::corrupt()));

    // A footer varint running into the magic number is cut short.
    Bytes runaway(40, 0xFF);
    LevelDBWriter::appendFixed64(runaway, LevelDBTable::kMagic);
    // The magic is valid, so the file counts as a table, and the failure comes from decoding the
    // footer instead of notATable.
    EXPECT_NE(errorOf(lookup("k", runaway)), Error(Failure::notATable()));
}

TEST(LevelDBTableTests, ChecksumMismatchIsCorruptWhateverTheCompression) {
    // Compression 2 is unknown, yet a bad checksum still gives corrupt, so the checksum is checked
    // before the compression byte is acted on.
    for (std::uint8_t compression : {0, 1, 2}) {
        Bytes written = LevelDBWriter::blockWithTrailer(bytes("contents"), compression);
        // Changes one content byte after the checksum was computed.
        written[0] ^= 0x20;
        EXPECT_EQ(LevelDBTable::block({0, 8}, written).error(), Error(Failure::corrupt()));
    }
}

TEST(LevelDBTableTests, UnknownCompressionCarriesItsByte) {
    const Bytes written = LevelDBWriter::blockWithTrailer(bytes("contents"), 2);
    // With a valid checksum, type 2 gives unsupportedCompression carrying that byte.
    EXPECT_EQ(LevelDBTable::block({0, 8}, written).error(), Error(Failure::unsupportedCompression(2)));
}

TEST(LevelDBTableTests, SnappyFailuresPassThrough) {
    // Snappy data of length 6: a one-byte literal 'a', then a copy whose offset byte is zero; the
    // decompressor's failure is returned unchanged.
    const Bytes written = LevelDBWriter::blockWithTrailer(Bytes{0x06, 0x00, 'a', 0x05, 0x00}, 1);
    EXPECT_EQ(LevelDBTable::block({0, 5}, written).error(), Error(Snappy::Failure::badOffset));
}

TEST(LevelDBTableTests, BlockDecoding) {
    // No restarts: no entries, whatever precedes the count.
    EXPECT_TRUE(LevelDBTable::entries(Bytes{0xFF, 0xFF, 0, 0, 0, 0})->empty());
    // Three bytes cannot hold the 4-byte restart count.
    EXPECT_EQ(LevelDBTable::entries(Bytes{0, 0, 0}).error(), Error(Failure::corrupt()));
    // A count of 1 needs a 4-byte restart offset before the count, and there is none.
    EXPECT_EQ(LevelDBTable::entries(Bytes{1, 0, 0, 0}).error(), Error(Failure::corrupt()));
    // Restart count 1 and no entry region.
    EXPECT_TRUE(LevelDBTable::entries(Bytes{0, 0, 0, 0, 1, 0, 0, 0})->empty());
    // A restart count of 2^32 - 1 must not overflow the region arithmetic.
    EXPECT_EQ(LevelDBTable::entries(Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}).error(),
              Error(Failure::corrupt()));

    const Bytes block =
        LevelDBWriter::block({{bytes("apple"), bytes("1")}, {bytes("apricot"), bytes("22")}}, 16);
    auto decoded = LevelDBTable::entries(block);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[1].key, bytes("apricot"));
    // The value is a view into the block, copied into Bytes for the comparison.
    EXPECT_EQ(Bytes((*decoded)[1].value.begin(), (*decoded)[1].value.end()), bytes("22"));
}

TEST(LevelDBTableTests, SharedLongerThanPreviousKeyIsCorrupt) {
    Bytes block{0, 2, 0, 'a', 'b', 3, 1, 0, 'c'}; // second entry shares 3 of "ab"
    // Restart offset 0 and a count of 1 close the block.
    LevelDBWriter::appendFixed32(block, 0);
    LevelDBWriter::appendFixed32(block, 1);
    // A shared length longer than the previous key cannot be resolved.
    EXPECT_EQ(LevelDBTable::entries(block).error(), Error(Failure::corrupt()));
}

TEST(LevelDBTableTests, EntryRunningPastItsRegionIsTruncated) {
    Bytes block{0, 2, 9, 'a', 'b', 'v'}; // value length 9, 1 byte left
    LevelDBWriter::appendFixed32(block, 0);
    LevelDBWriter::appendFixed32(block, 1);
    // An entry length that runs past the region is reported as a reader truncation, not as a
    // LevelDB corruption.
    EXPECT_EQ(LevelDBTable::entries(block).error(), Error(ByteReader::Failure::truncated));
}

TEST(LevelDBTableTests, LookupThatLandsOnAnEmptyBlockFindsNothing) {
    const Bytes data = LevelDBWriter::block({});
    const Bytes written = LevelDBWriter::blockWithTrailer(data, 0);
    // Separator z sorts after k, so the lookup reads the data block, which has no entries.
    EXPECT_EQ(*lookup("k", tableAround(written, data.size(), "z")), std::nullopt);
}

TEST(LevelDBTableTests, MatchingKeyWithBadKindIsCorrupt) {
    // Kind 2 is neither deletion (0) nor value (1).
    const Bytes data = LevelDBWriter::block({{LevelDBWriter::internalKey(bytes("k"), 5, 2), bytes("v")}});
    const Bytes file = tableAround(LevelDBWriter::blockWithTrailer(data, 0), data.size(), "k");
    EXPECT_EQ(errorOf(lookup("k", file)), Error(Failure::corrupt()));
    EXPECT_EQ(*lookup("a", file), std::nullopt); // only the matching key's kind matters
}

TEST(LevelDBTableTests, MatchingKeyShorterThanItsTrailerIsCorrupt) {
    // The stored key "short" has 5 bytes, fewer than the 8-byte sequence-and-kind trailer of an
    // internal key.
    const Bytes data = LevelDBWriter::block({{bytes("short"), bytes("v")}});
    const Bytes file = tableAround(LevelDBWriter::blockWithTrailer(data, 0), data.size(), "");
    EXPECT_EQ(errorOf(lookup("", file)), Error(Failure::corrupt()));
}

TEST(LevelDBTableTests, KeySortingAfterTheIndexReadsNoDataBlock) {
    // The data block is garbage; looking past the only index entry never touches it.
    const Bytes garbage(20, 0xAB);
    // Handle size 15 plus the 5-byte trailer spans all 20 bytes, so the handle fits and only the
    // contents are bad.
    const Bytes file = tableAround(garbage, 15, "m");
    EXPECT_EQ(*lookup("n", file), std::nullopt);
    // a sorts before m, so the garbage block is read and rejected.
    EXPECT_EQ(errorOf(lookup("a", file)), Error(Failure::corrupt()));
}

} // namespace
