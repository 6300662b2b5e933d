/*
 * Tests ProcFiles, which parses the text of a process's stat and status files and the btime line
 * of /proc/stat, and reads files and links with limits. The parsers take text and return nullopt
 * on malformed input, so their tests use literal strings. read and readLink take paths, and their
 * tests use a ProcFixture temporary folder.
 */
#include "ModuleKit/ProcFiles.h"

#include "ProcFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

TEST(ProcFilesTests, StatIsReadAfterTheLastParenthesis) {
    // A process may name itself with spaces and parentheses.
    const auto stat = ProcFiles::parseStat(
        "4242 (we ird) (name) Z 17 4242 4242 34817 4242 4194304 1 2 3 4 250 75 0 0 20 0 1 0 98765 0 0\n");
    ASSERT_TRUE(stat.has_value());
    // Stat keeps the pid, the name between the first "(" and the last ")", state Z, ppid 17,
    // tty_nr 34817, utime 250, stime 75 and starttime 98765. The fields in between are skipped.
    EXPECT_EQ(*stat, (ProcFiles::Stat{4242, "we ird) (name", 'Z', 17, 34817, 250, 75, 98765}));
}

class MalformedStatTests : public testing::TestWithParam<const char*> {};

TEST_P(MalformedStatTests, GiveNothing) {
    EXPECT_EQ(ProcFiles::parseStat(GetParam()), std::nullopt);
}

// In order, these are: empty text, no parentheses, a missing ")", a missing "(", a non-numeric
// pid, a missing starttime, a two-letter state, a non-numeric ppid, a negative starttime, and a
// tty_nr too large for its field.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedStatTests,
                         testing::Values("", "garbage", "12 (x S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5",
                                         "12 x) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5",
                                         "x (sh) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5",
                                         "12 (sh) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0",
                                         "12 (sh) SS 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5",
                                         "12 (sh) S one 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5",
                                         "12 (sh) S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 -5",
                                         "12 (sh) S 1 1 1 99999999999 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5"));

TEST(ProcFilesTests, StatusGivesTheEffectiveUidAndMemory) {
    const auto status =
        ProcFiles::parseStatus("Name:\tclaude\nUid:\t1000\t1001\t1000\t1000\nGid:\t5\t5\t5\t5\n"
                               "VmRSS:\t  5000 kB\nRssAnon:\t    4096 kB\nVmSwap:\t       8 kB\n");
    ASSERT_TRUE(status.has_value());
    // The effective UID is the second Uid value, 1001. Memory comes from RssAnon (4096) and VmSwap
    // (8), not from VmRSS.
    EXPECT_EQ(*status, (ProcFiles::Status{1001, 4096, 8}));

    // Missing memory lines leave those fields empty. Fewer than two Uid values or a non-numeric
    // effective UID makes the whole parse fail, while a non-numeric RssAnon only empties that
    // field.
    EXPECT_EQ(ProcFiles::parseStatus("Name:\tkthreadd\nUid:\t0\t0\t0\t0\n"), (ProcFiles::Status{0, {}, {}}));
    EXPECT_EQ(ProcFiles::parseStatus("Name:\tx\n"), std::nullopt);
    EXPECT_EQ(ProcFiles::parseStatus("Uid:\t1000\n"), std::nullopt);
    EXPECT_EQ(ProcFiles::parseStatus("Uid:\t1000\tmany\n"), std::nullopt);
    EXPECT_EQ(ProcFiles::parseStatus("Uid:\t1\t2\t3\t4\nRssAnon:\tlots\n"), (ProcFiles::Status{2, {}, {}}));
}

TEST(ProcFilesTests, BootTime) {
    // btime is found on its own line among the others. A missing or non-numeric value gives
    // nullopt.
    EXPECT_EQ(ProcFiles::parseBootTime("cpu 1 2\nbtime 1700000000\nprocesses 5\n"), 1'700'000'000);
    EXPECT_EQ(ProcFiles::parseBootTime("cpu 1 2\nprocesses 5\n"), std::nullopt);
    EXPECT_EQ(ProcFiles::parseBootTime("btime soon\n"), std::nullopt);
}

TEST(ProcFilesTests, ReadRefusesWhatIsNotASmallRegularFile) {
    ProcFixture folder;
    folder.write("small", "12345");
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with a limit of 4.
    EXPECT_EQ(ProcFiles::read(folder.root() / "small", 5), "12345");
    EXPECT_EQ(ProcFiles::read(folder.root() / "small", 4), std::nullopt);
    EXPECT_EQ(ProcFiles::read(folder.root() / "missing", 5), std::nullopt);
    EXPECT_EQ(ProcFiles::read(folder.root(), 5), std::nullopt);
    // A FIFO is not a regular file, so read must refuse it just like the missing file and the
    // directory.
    ASSERT_EQ(::mkfifo((folder.root() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ProcFiles::read(folder.root() / "fifo", 5), std::nullopt);
    // The kernel's own files report a size of 0 yet have content.
    EXPECT_TRUE(ProcFiles::read("/proc/self/stat", 4096).has_value());
}

TEST(ProcFilesTests, LinksLoseTheDeletedMark) {
    ProcFixture folder;
    std::filesystem::create_symlink("/opt/claude (deleted)", folder.root() / "exe");
    std::filesystem::create_symlink("/home/me/(deleted) work", folder.root() / "cwd");
    // " (deleted)" is removed only as a suffix. In the middle of a path it stays, and a missing
    // link gives nullopt.
    EXPECT_EQ(ProcFiles::readLink(folder.root() / "exe"), "/opt/claude");
    EXPECT_EQ(ProcFiles::readLink(folder.root() / "cwd"), "/home/me/(deleted) work");
    EXPECT_EQ(ProcFiles::readLink(folder.root() / "none"), std::nullopt);
}

} // namespace
