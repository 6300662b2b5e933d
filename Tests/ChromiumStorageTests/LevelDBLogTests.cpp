/*
 * Checks LevelDBLog::newest, which scans a write-ahead log image for the newest record of one key.
 * The logs are built with LevelDBWriter::Log in two ways: add appends whole batches split over
 * fixed-size blocks, and addPhysical writes single fragments as given. Many tests then damage or
 * truncate content() byte by byte. Each test compares the returned Entry (a sequence plus an
 * optional value) with the expected one. The last test checks LevelDB::outcome, which reduces a
 * list of entries to found, deleted or missing.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"

#include "LevelDBWriter.h"

#include <gtest/gtest.h>

namespace {

using LevelDB::Entry;
using LevelDBWriter::batch;
using LevelDBWriter::bytes;
using LevelDBWriter::Log;
using LevelDBWriter::Write;

constexpr std::size_t kBlock = LevelDBLog::kBlockSize;

Write put(std::string_view key, std::string_view value) {
    return {bytes(key), bytes(value)};
}

Write del(std::string_view key) {
    return {bytes(key), std::nullopt};
}

Entry putEntry(std::uint64_t sequence, std::string_view value) {
    return {sequence, bytes(value)};
}

// Wraps the lookup so tests pass keys as text, while the log goes in as the raw bytes exactly as
// written or damaged.
std::optional<Entry> newest(std::string_view key, const Bytes& log) {
    return LevelDBLog::newest(bytes(key), log);
}

TEST(LevelDBLogTests, EmptyOrTinyLogHasNoEntry) {
    EXPECT_EQ(newest("k", {}), std::nullopt);
    // Six bytes are one short of the seven-byte record header (four checksum, two length, one
    // type), so no record can be read.
    EXPECT_EQ(newest("k", Bytes(6, 0)), std::nullopt);
}

TEST(LevelDBLogTests, LastRecordOfTheKeyInABatchWins) {
    Log log;
    // Records in a batch take consecutive sequences from the batch's base: k gets 10 and 12, other
    // gets 11.
    log.add(batch(10, {put("k", "one"), put("other", "x"), put("k", "two")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(12, "two"));
    EXPECT_EQ(newest("other", log.content()), putEntry(11, "x"));
    EXPECT_EQ(newest("missing", log.content()), std::nullopt);
    EXPECT_EQ(newest("", log.content()), std::nullopt);
}

TEST(LevelDBLogTests, DeleteAfterPutGivesEntryWithoutValue) {
    Log log;
    log.add(batch(10, {put("k", "v")})).add(batch(11, {del("k")}));
    auto entry = newest("k", log.content());
    EXPECT_EQ(entry, (Entry{11, std::nullopt}));
    EXPECT_EQ(LevelDB::outcome({*entry}), LevelDB::Outcome::deleted());
}

TEST(LevelDBLogTests, HighestSequenceWinsWhateverTheFileOrder) {
    Log log;
    // The third batch repeats sequence 20 but does not replace the first, because among equal
    // sequences the earlier record in the file is kept; 15 loses even though it comes later.
    log.add(batch(20, {put("k", "newest")}))
        .add(batch(15, {put("k", "older")}))
        .add(batch(20, {put("k", "same sequence, later batch")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(20, "newest"));
}

TEST(LevelDBLogTests, SequencesWrapModulo64Bits) {
    Log log;
    // The second record's sequence is the base plus one, which wraps from 2^64 - 1 to 0.
    log.add(batch(~std::uint64_t{0}, {put("a", "1"), put("k", "2")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(0, "2"));
}

TEST(LevelDBLogTests, RecordsSpanningBlocksAreJoined) {
    const std::string big(3 * kBlock, 'v');
    Log log;
    log.add(batch(5, {put("small", "s")})).add(batch(6, {put("k", big)})).add(batch(7, {put("after", "a")}));
    // A value three blocks long forces add to write first, middle and last fragments; the batch
    // after it checks that the scan resumes correctly once the chain ends.
    ASSERT_GT(log.size(), 3 * kBlock);
    EXPECT_EQ(newest("k", log.content()), putEntry(6, big));
    EXPECT_EQ(newest("after", log.content()), putEntry(7, "a"));
}

TEST(LevelDBLogTests, FragmentEndingSixBytesBeforeBlockEndContinuesInNextBlock) {
    const Bytes payload = batch(9, {put("k", std::string(kBlock, 'x'))});
    // The 7-byte header plus this fragment ends 6 bytes before the block end, too few for another
    // header; padBlock zero-fills them, so the reader must skip that tail and keep the chain open
    // for the last fragment (type 4) in the next block.
    const std::size_t firstSize = kBlock - 7 - 6;
    Log log;
    log.addPhysical(2, ByteView(payload).first(firstSize));
    log.padBlock();
    ASSERT_EQ(log.size(), kBlock);
    log.addPhysical(4, ByteView(payload).subspan(firstSize));
    EXPECT_EQ(newest("k", log.content()), putEntry(9, std::string(kBlock, 'x')));
}

TEST(LevelDBLogTests, BadChecksumSkipsOnlyTheRestOfItsBlock) {
    Log log;
    log.add(batch(10, {put("a", "1")}));
    // Offset of b's record header, whose first checksum byte is flipped below.
    const std::size_t damaged = log.size();
    log.add(batch(11, {put("b", "2")}));
    log.add(batch(12, {put("c", "3")})); // same block, after the damage
    log.padBlock();
    log.add(batch(13, {put("d", "4")}));
    log.content()[damaged] ^= 0x01;

    EXPECT_EQ(newest("a", log.content()), putEntry(10, "1"));
    // c follows the damaged record in the same block and is lost with it; d starts a fresh block
    // and is found.
    EXPECT_EQ(newest("b", log.content()), std::nullopt);
    EXPECT_EQ(newest("c", log.content()), std::nullopt);
    EXPECT_EQ(newest("d", log.content()), putEntry(13, "4"));
}

struct HeaderDamage {
    const char* name;
    std::size_t offset; // within the damaged header
    // Byte written at that offset, replacing what the writer put there.
    std::uint8_t value;

    // Lets gtest print the case by its name instead of its raw bytes.
    friend void PrintTo(const HeaderDamage& c, std::ostream* os) { *os << c.name; }
};

class LogHeaderDamageTests : public testing::TestWithParam<HeaderDamage> {};

TEST_P(LogHeaderDamageTests, SkipToNextBlock) {
    Log log;
    log.add(batch(10, {put("a", "1")}));
    const std::size_t damaged = log.size();
    log.add(batch(11, {put("b", "2")}));
    log.padBlock();
    log.add(batch(12, {put("d", "4")}));
    // Header offsets 4 and 5 hold the little-endian payload length and offset 6 the type; the
    // cases make the length at least 0x8000, or make the type 0 or 5, outside the writer's 1 to 4.
    log.content()[damaged + GetParam().offset] = GetParam().value;

    EXPECT_EQ(newest("a", log.content()), putEntry(10, "1"));
    EXPECT_EQ(newest("b", log.content()), std::nullopt);
    EXPECT_EQ(newest("d", log.content()), putEntry(12, "4"));
}

// Names each instance after its case, so a failure shows which damage broke the scan.
INSTANTIATE_TEST_SUITE_P(Cases, LogHeaderDamageTests,
                         testing::Values(HeaderDamage{"LengthCrossesBlockEnd", 5, 0x80},
                                         HeaderDamage{"TypeZero", 6, 0}, HeaderDamage{"TypeFive", 6, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDBLogTests, ZeroFilledBlocksAreSkipped) {
    Log log;
    log.add(batch(1, {put("k", "v")}));
    log.padBlock();
    // Blocks two to four are all zeros; the next batch then starts at the fifth block.
    log.content().resize(4 * kBlock, 0);
    log.add(batch(2, {put("k", "w")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(2, "w"));
}

TEST(LevelDBLogTests, TornEndStopsTheScanButEarlierBatchesCount) {
    Log log;
    log.add(batch(10, {put("k", "kept")}));
    log.add(batch(11, {put("k", "torn")}));
    Bytes content = log.content();
    // Dropping the last byte leaves the second record shorter than its header's length, so the
    // scan stops there.
    content.pop_back();
    EXPECT_EQ(newest("k", content), putEntry(10, "kept"));
    // End of the first physical record: a 7-byte header plus the first batch's bytes, which fit in
    // the first block.
    const std::size_t firstRecord = 7 + batch(10, {put("k", "kept")}).size();
    content.resize(firstRecord + 3); // a torn header
    EXPECT_EQ(newest("k", content), putEntry(10, "kept"));
}

TEST(LevelDBLogTests, OrphanFragmentsAreIgnored) {
    const Bytes orphan = batch(20, {put("k", "orphan")});
    Log log;
    // Types 3 and 4 are middle and last fragments with no first fragment before them.
    log.addPhysical(3, orphan).addPhysical(4, orphan).add(batch(5, {put("k", "full")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(5, "full"));
}

TEST(LevelDBLogTests, SecondFirstFragmentDiscardsTheUnfinishedChain) {
    const Bytes dropped = batch(30, {put("k", "dropped")});
    const Bytes kept = batch(6, {put("k", "kept")});
    Log log;
    // Type 2 opens a chain; the next type 2 starts a new one and abandons these 10 bytes, and the
    // kept batch is then rebuilt from 5 + 5 + the rest.
    log.addPhysical(2, ByteView(dropped).first(10));
    log.addPhysical(2, ByteView(kept).first(5));
    log.addPhysical(3, ByteView(kept).subspan(5, 5));
    log.addPhysical(4, ByteView(kept).subspan(10));
    EXPECT_EQ(newest("k", log.content()), putEntry(6, "kept"));
}

TEST(LevelDBLogTests, ChainPendingAtTheEndIsDropped) {
    const Bytes unfinished = batch(8, {put("k", "v")});
    Log log;
    // Only a first fragment is written, so its chain never completes.
    log.addPhysical(2, unfinished);
    EXPECT_EQ(newest("k", log.content()), std::nullopt);
}

TEST(LevelDBLogTests, EmptyBatchContributesNothing) {
    Log log;
    // The empty batch has the higher sequence 40 but no records, so it cannot shadow the put at 3.
    log.add(batch(40, {})).add(batch(3, {put("k", "v")}));
    EXPECT_EQ(newest("k", log.content()), putEntry(3, "v"));
}

TEST(LevelDBLogTests, FailingBatchDiscardsItsEarlierMatches) {
    Bytes badTag = batch(50, {put("k", "lost"), put("x", "y")});
    // Offset 20: a 12-byte batch header, then the first record's tag, key length, key 'k', value
    // length and 4-byte value; 2 is neither the put nor the delete tag.
    badTag[12 + 1 + 1 + 1 + 1 + 4] = 2; // the second record's tag
    Bytes cutValue = batch(60, {put("k", "lost"), put("x", "value")});
    // Offset 23 is the second record's value length, after its tag at 20, key length at 21 and key
    // at 22.
    cutValue[23] = 100; // the second value's length runs past the batch
    Bytes overcounted = batch(60, {put("k", "lost"), put("x", "value")});
    // Offset 8 is the low byte of the 4-byte count that follows the 8-byte sequence.
    overcounted[8] = 3; // the count claims a third record that is not there
    Bytes shortHeader = batch(70, {put("k", "lost")});
    // Eleven bytes is one short of the 12-byte batch header.
    shortHeader.resize(11);

    for (const Bytes& bad : {badTag, cutValue, overcounted, shortHeader}) {
        Log log;
        log.add(batch(2, {put("k", "good")})).add(bad).add(batch(3, {put("z", "after")}));
        // Each bad batch holds a put of k at a higher sequence that would win if kept; the batch
        // after it must still count.
        EXPECT_EQ(newest("k", log.content()), putEntry(2, "good"));
        EXPECT_EQ(newest("z", log.content()), putEntry(3, "after"));
    }
}

TEST(LevelDBLogTests, BytesAfterTheLastCountedRecordAreIgnored) {
    Bytes payload = batch(4, {put("k", "v")});
    // These bytes follow the single counted record and are never parsed as a record.
    payload.insert(payload.end(), {0xFF, 0xFF, 0x07});
    Log log;
    log.add(payload);
    EXPECT_EQ(newest("k", log.content()), putEntry(4, "v"));
}

TEST(LevelDBOutcomeTests, GreatestSequenceWinsAndTheFirstAmongEquals) {
    EXPECT_EQ(LevelDB::outcome({}), LevelDB::Outcome::missing());
    // Sequence 9 appears twice, and the first of them, "b", wins.
    EXPECT_EQ(LevelDB::outcome({putEntry(3, "a"), putEntry(9, "b"), putEntry(9, "c")}),
              LevelDB::Outcome::found(bytes("b")));
    EXPECT_EQ(LevelDB::outcome({putEntry(3, "a"), Entry{4, std::nullopt}}), LevelDB::Outcome::deleted());
    // An empty value is still a value, so the result is found with no bytes, not deleted.
    EXPECT_EQ(LevelDB::outcome({putEntry(5, ""), Entry{4, std::nullopt}}), LevelDB::Outcome::found({}));
}

} // namespace
