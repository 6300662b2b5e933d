// Every decoder on systematically damaged copies of valid input: each single
// byte changed several ways and every truncation. Nothing may crash (the test
// build runs under the address and undefined-behaviour sanitizers) and every
// damaged table either answers or fails cleanly.

#include "BuiltInModules/ChromiumStorage/LevelDBKeyReader.h"
#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"
#include "BuiltInModules/ChromiumStorage/Snappy.h"

#include "LevelDBWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LevelDBWriter::bytes;

// For each byte, applies three XOR masks (low bit, high bit, all bits) and then zeroing. After
// that it tries every strict prefix, from empty to one byte short. A 10-byte input gives 40 + 10 =
// 50 checks.
void forEachDamage(const Bytes& valid, const std::function<void(const Bytes&)>& check) {
    for (std::size_t i = 0; i < valid.size(); ++i) {
        for (std::uint8_t change : {0x01, 0x80, 0xFF}) {
            Bytes damaged = valid;
            damaged[i] ^= change;
            check(damaged);
        }
        Bytes zeroed = valid;
        zeroed[i] = 0;
        check(zeroed);
    }
    for (std::size_t length = 0; length < valid.size(); ++length) {
        check(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

// Five keys, each with a value at sequence 9 and a deletion at sequence 3, so a correct lookup
// returns the sequence-9 value.
Bytes sampleTable(LevelDBWriter::Compression compression) {
    LevelDBWriter::Table table(64, compression);
    for (const char* key : {"alpha", "alphabet", "k", "kk", "omega"}) {
        table.add(bytes(key), 9, bytes(std::string("value-value-value-") + key));
        table.add(bytes(key), 3, std::nullopt);
    }
    return table.finish();
}

TEST(CorruptInputTests, TablesNeverCrash) {
    for (auto compression : {LevelDBWriter::Compression::none, LevelDBWriter::Compression::snappy}) {
        const Bytes valid = sampleTable(compression);
        // The undamaged table must answer before any damage is tried, so later failures come from
        // the damage.
        ASSERT_EQ(*LevelDBTable::newest(bytes("kk"), valid),
                  (LevelDB::Entry{9, bytes("value-value-value-kk")}));
        int failures = 0;
        forEachDamage(valid, [&](const Bytes& damaged) {
            for (const char* key : {"alpha", "kk", "omega", "zzz", ""}) {
                auto result = LevelDBTable::newest(bytes(key), damaged);
                if (!result) {
                    ++failures;
                }
            }
        });
        // Across all damaged copies and keys, at least one lookup must fail, showing that damage
        // is noticed and not silently read through.
        EXPECT_GT(failures, 0);
    }
}

TEST(CorruptInputTests, BlocksNeverCrash) {
    const Bytes valid = LevelDBWriter::block(
        {{bytes("apple"), bytes("1")}, {bytes("apricot"), bytes("22")}, {bytes("banana"), bytes("333")}}, 2);
    // The result is discarded; only the absence of a crash or sanitizer report is checked.
    forEachDamage(valid, [](const Bytes& damaged) { (void)LevelDBTable::entries(damaged); });
}

TEST(CorruptInputTests, LogsNeverCrashAndDamageStaysLocal) {
    LevelDBWriter::Log log;
    log.add(LevelDBWriter::batch(5, {{bytes("k"), bytes("v")}, {bytes("j"), std::nullopt}}));
    // A second version of k at sequence 7 with a 300-byte value.
    log.add(LevelDBWriter::batch(7, {{bytes("k"), bytes(std::string(300, 'x'))}}));
    const Bytes valid = log.content();
    forEachDamage(valid, [](const Bytes& damaged) {
        auto entry = LevelDBLog::newest(bytes("k"), damaged);
        // Damage can hide versions but never invent one.
        if (entry) {
            EXPECT_TRUE(entry->sequence == 5 || entry->sequence == 7);
        }
    });
}

TEST(CorruptInputTests, SnappyNeverCrashesAndNeverMisreportsItsLength) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "local_session_" + std::to_string(i % 7);
    }
    const Bytes valid = LevelDBWriter::snappyCompress(bytes(text));
    forEachDamage(valid, [](const Bytes& damaged) {
        // The declared length is read separately from the same bytes, so it can be compared with
        // what decompress produced.
        ByteReader reader(damaged);
        auto declared = reader.varint();
        auto output = Snappy::decompress(damaged);
        if (output) {
            // Success implies the length prefix was readable, and the output size must match it
            // exactly.
            ASSERT_TRUE(declared);
            EXPECT_EQ(output->size(), *declared);
        }
    });
}

// For each damaged copy, the key reader must give an outcome exactly when a direct lookup
// succeeded or failed as notATable. Files that are not tables are skipped; any other failure makes
// the reader inconclusive.
TEST(CorruptInputTests, KeyReaderStaysConclusiveOnlyWhenEveryTableParsed) {
    const Bytes table = sampleTable(LevelDBWriter::Compression::snappy);
    forEachDamage(table, [&](const Bytes& damaged) {
        LevelDBKeyReader reader(bytes("kk"));
        auto outcome = reader.read({{"/db/1.ldb", {}}}, [&](const std::string&) { return damaged; });
        const auto direct = LevelDBTable::newest(bytes("kk"), damaged);
        // The error is a variant. Only a LevelDB::Failure of kind notATable counts as skipped.
        const bool skipped =
            !direct && std::get_if<LevelDB::Failure>(&direct.error()) != nullptr &&
            std::get<LevelDB::Failure>(direct.error()).kind == LevelDB::Failure::Kind::notATable;
        EXPECT_EQ(outcome.has_value(), direct.ok() || skipped);
    });
}

} // namespace
