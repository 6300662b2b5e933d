/*
 * Tests the reader that finds the newest version of one key across a LevelDB folder's tables and
 * logs. A fake folder supplies a listing of paths with modification times, plus an open function
 * that counts opens. The reader memoises each table's answer by path and time and rereads logs on
 * every call. Files that are not tables are skipped, and it gives no outcome when any file cannot
 * be opened or a table is damaged. A second fixture uses real files to test the listing and the
 * bounded read.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBKeyReader.h"

#include "../KestovarCoreTests/TemporaryFolder.h"
#include "LevelDBWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using LevelDB::Outcome;
using LevelDBWriter::batch;
using LevelDBWriter::bytes;
using Listing = LevelDBKeyReader::Listing;
using Time = LevelDBKeyReader::FileTime;

// Times are exact offsets from the clock's epoch, so memo dates compare equal or unequal as the
// test chooses.
Time at(int seconds) {
    return Time() + std::chrono::seconds(seconds);
}

// The key sits between the fillers "a" and "z", so it is not the table's first or last entry. An
// absent value writes a deletion.
Bytes tableWith(std::uint64_t sequence, std::optional<std::string_view> value, std::string_view key = "k") {
    LevelDBWriter::Table table;
    table.add(bytes("a"), 1, bytes("filler"));
    table.add(bytes(key), sequence, value ? std::optional<ByteView>(bytes(*value)) : std::nullopt);
    table.add(bytes("z"), 2, bytes("filler"));
    return table.finish();
}

// One batch with a single record for k, either a value or a deletion.
Bytes logWith(std::uint64_t sequence, std::optional<std::string_view> value) {
    LevelDBWriter::Log log;
    log.add(batch(sequence, {{bytes("k"), value ? std::optional<Bytes>(bytes(*value)) : std::nullopt}}));
    return log.content();
}

// Files handed to the reader through its open function, with a count of opens.
class FakeFolder {
public:
    void put(const std::string& path, Bytes content, Time modified = at(1)) {
        m_files[path] = std::move(content);
        m_listing[path] = modified;
    }
    // Changes only the listed date and keeps the bytes, to show that the memo is keyed on the
    // date.
    void touch(const std::string& path, Time modified) { m_listing[path] = modified; }
    void remove(const std::string& path) {
        m_files.erase(path);
        m_listing.erase(path);
    }
    // Keeps the listing entry but makes open fail, like a file that is listed and then cannot be
    // read.
    void makeUnreadable(const std::string& path) { m_files.erase(path); }

    std::optional<Outcome> read(LevelDBKeyReader& reader) {
        // Every open counts, including failed ones.
        return reader.read(m_listing, [this](const std::string& path) -> std::optional<Bytes> {
            ++m_opens[path];
            auto it = m_files.find(path);
            return it == m_files.end() ? std::nullopt : std::optional(it->second);
        });
    }
    int opens(const std::string& path) const {
        auto it = m_opens.find(path);
        return it == m_opens.end() ? 0 : it->second;
    }

private:
    std::map<std::string, Bytes> m_files;
    Listing m_listing;
    std::map<std::string, int> m_opens;
};

class LevelDBKeyReaderTests : public testing::Test {
protected:
    LevelDBKeyReader reader{bytes("k")};
    FakeFolder folder;
};

TEST_F(LevelDBKeyReaderTests, FolderWithoutDataFilesIsMissing) {
    // An empty listing gives missing, not an inconclusive result.
    EXPECT_EQ(folder.read(reader), Outcome::missing());
}

TEST_F(LevelDBKeyReaderTests, NewestSequenceAcrossTablesAndLogs) {
    folder.put("/db/000005.ldb", tableWith(12, "table"));
    folder.put("/db/000007.log", logWith(15, std::nullopt));
    // The log's deletion at sequence 15 beats the table's value at sequence 12.
    EXPECT_EQ(folder.read(reader), Outcome::deleted());

    LevelDBWriter::Log log;
    // Within one log, the value at 16 beats the deletion at 15.
    log.add(batch(15, {{bytes("k"), std::nullopt}})).add(batch(16, {{bytes("k"), bytes("log")}}));
    folder.put("/db/000007.log", log.content());
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("log")));
}

TEST_F(LevelDBKeyReaderTests, EqualSequencesPreferThePathSortingFirst) {
    folder.put("/db/000009.ldb", tableWith(20, "nine"));
    folder.put("/db/000010.ldb", tableWith(20, "ten"));
    folder.put("/db/000008.log", logWith(20, "log"));
    // All three files hold sequence 20. "/db/000008.log" sorts before both table paths, so the
    // log's value wins.
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("log")));
}

TEST_F(LevelDBKeyReaderTests, UnchangedTablesAreNotReadAgain) {
    folder.put("/db/1.ldb", tableWith(3, "old"), at(10));
    folder.put("/db/2.log", {});
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("old")));

    // Same date, new bytes: the memo answers, the log is read again.
    folder.put("/db/1.ldb", tableWith(4, "new"), at(10));
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("old")));
    EXPECT_EQ(folder.opens("/db/1.ldb"), 1);
    // The table was opened once over two reads, but the log was opened on both.
    EXPECT_EQ(folder.opens("/db/2.log"), 2);

    // Any other date, even an earlier one, reads it again.
    folder.touch("/db/1.ldb", at(5));
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("new")));
    EXPECT_EQ(folder.opens("/db/1.ldb"), 2);
    // The memo stores the listed date together with the entry found.
    EXPECT_EQ(reader.tables().at("/db/1.ldb"),
              (LevelDBKeyReader::Table{at(5), LevelDB::Entry{4, bytes("new")}}));
}

TEST_F(LevelDBKeyReaderTests, TablesWithoutTheKeyAreRememberedToo) {
    // The table holds only j.
    folder.put("/db/1.ldb", tableWith(3, "other", "j"));
    EXPECT_EQ(folder.read(reader), Outcome::missing());
    EXPECT_EQ(folder.read(reader), Outcome::missing());
    EXPECT_EQ(folder.opens("/db/1.ldb"), 1);
    // The miss is memoised as an empty entry, which is why the second read did not reopen the
    // file.
    EXPECT_EQ(reader.tables().at("/db/1.ldb").entry, std::nullopt);
}

TEST_F(LevelDBKeyReaderTests, UnreadableTableIsInconclusiveButOthersAreStillMemoised) {
    folder.put("/db/1.ldb", tableWith(3, "one"));
    folder.put("/db/2.ldb", Bytes{});
    folder.makeUnreadable("/db/2.ldb");
    folder.put("/db/3.ldb", tableWith(5, "three"));
    // One unreadable table makes the whole answer inconclusive, yet the two tables that were read
    // are still stored.
    EXPECT_EQ(folder.read(reader), std::nullopt);
    EXPECT_EQ(reader.tables().size(), 2u);

    folder.remove("/db/2.ldb");
    // Tables 1 and 3 are answered from the memo, so their open counts stay at 1; sequence 5 beats
    // sequence 3.
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("three")));
    EXPECT_EQ(folder.opens("/db/1.ldb"), 1);
    EXPECT_EQ(folder.opens("/db/3.ldb"), 1);
}

TEST_F(LevelDBKeyReaderTests, UnreadableLogIsInconclusive) {
    folder.put("/db/1.ldb", tableWith(3, "one"));
    folder.put("/db/2.log", {});
    folder.makeUnreadable("/db/2.log");
    EXPECT_EQ(folder.read(reader), std::nullopt);
    // The table is memoised even though the failed log makes the answer inconclusive.
    EXPECT_EQ(reader.tables().size(), 1u);
}

TEST_F(LevelDBKeyReaderTests, ContentOverTheBoundIsUnreadable) {
    folder.put("/db/1.ldb", tableWith(3, "one"));
    // One byte over kMaxFileSize is treated like a failed open.
    folder.put("/db/2.log", Bytes(static_cast<std::size_t>(LevelDBKeyReader::kMaxFileSize) + 1, 0));
    EXPECT_EQ(folder.read(reader), std::nullopt);
    EXPECT_EQ(reader.tables().size(), 1u);
}

TEST_F(LevelDBKeyReaderTests, FilesThatAreNotTablesAreSkipped) {
    Bytes noMagic = tableWith(30, "fake");
    // Flipping the last byte leaves the table unrecognised as one. The empty .sst and log are
    // listed too, yet only 4.ldb reaches the memo.
    noMagic.back() ^= 0xFF;
    folder.put("/db/1.ldb", noMagic);
    folder.put("/db/2.sst", Bytes{});
    folder.put("/db/3.log", Bytes{});
    folder.put("/db/4.ldb", tableWith(3, "real"));
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("real")));
    EXPECT_EQ(reader.tables().size(), 1u);
    // Not memoised: asked again next time.
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("real")));
    EXPECT_EQ(folder.opens("/db/1.ldb"), 2);
}

TEST_F(LevelDBKeyReaderTests, DamagedTableIsInconclusiveAndNotMemoised) {
    Bytes damaged = tableWith(30, "damaged");
    damaged[2] ^= 0x01; // inside the first data block
    folder.put("/db/1.ldb", damaged);
    // The flipped byte makes the table fail as damaged, not as notATable, so the answer is
    // inconclusive and nothing is memoised; the next read reopens it.
    EXPECT_EQ(folder.read(reader), std::nullopt);
    EXPECT_TRUE(reader.tables().empty());
    EXPECT_EQ(folder.read(reader), std::nullopt);
    EXPECT_EQ(folder.opens("/db/1.ldb"), 2);
}

TEST_F(LevelDBKeyReaderTests, RemovedTableLeavesTheMemo) {
    folder.put("/db/1.ldb", tableWith(3, "one"));
    folder.put("/db/2.ldb", tableWith(4, "two"));
    // Table 2's value at sequence 4 beats table 1's at sequence 3.
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("two")));
    folder.remove("/db/2.ldb");
    EXPECT_EQ(folder.read(reader), Outcome::found(bytes("one")));
    // Once the path leaves the listing, its memo entry is dropped and the next-newest table
    // answers.
    EXPECT_EQ(reader.tables().size(), 1u);
    EXPECT_TRUE(reader.tables().contains("/db/1.ldb"));
}

// Real files in a temporary folder, for the listing and the bounded read.
class LevelDBFolderTests : public testing::Test {
protected:
    // Writes the bytes unchanged in binary mode; an empty content gives an empty file.
    void write(const std::string& name, const Bytes& content) {
        std::ofstream out(root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }

    TemporaryFolder folder;
    // Declared after folder, so folder is constructed before the reference binds to its path.
    const fs::path& root = folder.path();
};

// Only visible regular files ending in .log, .ldb or .sst are listed. The match is case-sensitive,
// so 000006.LOG is left out. A directory, a symlink or a FIFO is left out even with a data-file
// name.
TEST_F(LevelDBFolderTests, ListsOnlyVisibleRegularDataFiles) {
    for (const char* name : {"000003.log", "000004.ldb", "000005.sst", "LOG", "LOG.old", "000006.LOG",
                             ".hidden.log", "MANIFEST-000002", "CURRENT", "LOCK", "notes.txt"}) {
        write(name, {});
    }
    fs::create_directory(root / "folder.ldb");
    fs::create_symlink(root / "000004.ldb", root / "link.ldb");
    ASSERT_EQ(::mkfifo((root / "pipe.log").c_str(), 0600), 0);

    auto listing = LevelDBKeyReader::dataFiles(root);
    ASSERT_TRUE(listing);
    std::vector<std::string> names;
    for (const auto& [path, modified] : *listing) {
        names.push_back(fs::path(path).filename().string());
        // Each listed time equals the file's last write time.
        EXPECT_EQ(modified, fs::last_write_time(path));
    }
    // The listing comes back in path order.
    EXPECT_EQ(names, (std::vector<std::string>{"000003.log", "000004.ldb", "000005.sst"}));
}

TEST_F(LevelDBFolderTests, MissingFolderIsNotListedButAnEmptyOneIs) {
    // An absent path and a plain file both give nullopt, while an empty folder gives an empty
    // listing; this separates "no folder" from "no files".
    EXPECT_EQ(LevelDBKeyReader::dataFiles(root / "absent"), std::nullopt);
    write("plain", {});
    EXPECT_EQ(LevelDBKeyReader::dataFiles(root / "plain"), std::nullopt);
    auto listing = LevelDBKeyReader::dataFiles(root);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->empty());
}

TEST_F(LevelDBFolderTests, ReadsWholeRegularFilesWithinTheBound) {
    const Bytes content = tableWith(7, "v");
    write("000004.ldb", content);
    write("000005.log", {});
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "000004.ldb").string()), content);
    // An empty file reads as empty bytes, not as nullopt.
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "000005.log").string()), Bytes{});
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "absent.log").string()), std::nullopt);

    fs::create_symlink(root / "000004.ldb", root / "link.ldb");
    // A symlink is refused even though its target is a valid table.
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "link.ldb").string()), std::nullopt);
    ASSERT_EQ(::mkfifo((root / "pipe.log").c_str(), 0600), 0);
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "pipe.log").string()), std::nullopt);

    // A sparse file one byte over the real bound is refused without reading.
    write("over.ldb", {});
    // Grows the file's size without writing its contents.
    fs::resize_file(root / "over.ldb", LevelDBKeyReader::kMaxFileSize + 1);
    EXPECT_EQ(LevelDBKeyReader::readDataFile((root / "over.ldb").string()), std::nullopt);
}

TEST_F(LevelDBFolderTests, SizeBoundIsInclusive) {
    write("at-bound.ldb", Bytes(1000, 7));
    // A file exactly at the bound is read; one byte over it is refused.
    EXPECT_EQ(LevelDBKeyReader::readBounded((root / "at-bound.ldb").string(), 1000), Bytes(1000, 7));
    EXPECT_EQ(LevelDBKeyReader::readBounded((root / "at-bound.ldb").string(), 999), std::nullopt);
}

TEST_F(LevelDBFolderTests, FileGrowingPastTheBoundWhileReadIsRefused) {
    // /proc files report size 0 yet hold more: the read loop must still stop at the bound.
    EXPECT_EQ(LevelDBKeyReader::readBounded("/proc/self/maps", 10), std::nullopt);
}

TEST_F(LevelDBFolderTests, ReadsARealFolderEndToEnd) {
    write("000005.ldb", tableWith(12, "table"));
    write("000007.log", logWith(15, "log"));
    write("LOCK", {});
    LevelDBKeyReader reader(bytes("k"));
    auto listing = LevelDBKeyReader::dataFiles(root);
    ASSERT_TRUE(listing);
    // The static readDataFile serves as the open function, in place of the fake's lambda; the
    // log's sequence 15 beats the table's 12.
    EXPECT_EQ(reader.read(*listing, &LevelDBKeyReader::readDataFile), Outcome::found(bytes("log")));
}

} // namespace
