/*
 * Tests the file sink that writes diagnostic lines to an owner-only log file in a logs folder.
 * `open` creates the folder and file, or returns null and logs why. `append` queues a line on a
 * `SerialQueue` and `flush` waits until it has been written. Before a line would push the file
 * past its limit, the sink rotates the current file to the `.1` file and keeps the same descriptor
 * number, so the crash path, `writeSynchronously`, keeps writing to the live file. Lines beyond
 * the pending limit are dropped and counted. Each failure is reported to the system log under
 * `diagnostics`. The RAII helpers lower resource limits to force open and write failures.
 */
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"

#include "KestovarCore/Diagnostics/DiagnosticRotation.h"
#include "KestovarCore/Diagnostics/RecordingSystemLog.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/XdgPaths.h"
#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <future>

namespace {

using Entry = RecordingSystemLog::Entry;

class DiagnosticFileSinkTests : public testing::Test {
protected:
    // Every sink shares the fixture's queue and recording system log, so a test can block the
    // queue or read back error messages. The pending limit defaults to 2000 queued lines.
    std::shared_ptr<DiagnosticFileSink> openSink(std::int64_t limit = DiagnosticRotation::kDefaultLimit,
                                                 std::int64_t pendingLimit = 2000) {
        return DiagnosticFileSink::open(logs(), limit, pendingLimit, queue, systemLog);
    }
    // The folder is passed straight to `open`, so these tests do not depend on XdgPaths or on the
    // environment.
    std::filesystem::path logs() const { return folder.path() / "state" / "kestovar" / "logs"; }
    std::filesystem::path current() const { return logs() / "kestovar.log"; }
    std::filesystem::path previous() const { return logs() / "kestovar.1.log"; }
    // Any entry that is not a `diagnostics` error fails the test, so the returned messages are the
    // sink's own errors only.
    std::vector<std::string> systemLogMessages() const {
        std::vector<std::string> messages;
        for (const Entry& entry : systemLog->entries()) {
            EXPECT_EQ(entry.category, "diagnostics");
            EXPECT_EQ(entry.type, SystemLogType::error);
            messages.push_back(entry.message);
        }
        return messages;
    }

    TemporaryFolder folder;
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.diagnostics");
    std::shared_ptr<RecordingSystemLog> systemLog = std::make_shared<RecordingSystemLog>();
};

// The arguments are the current size, the incoming bytes and the limit. 999,990 + 10 reaches
// exactly 1,000,000 and stays; + 11 passes it and rotates. An empty file never rotates, even for
// 5,000,000 bytes. A file already over the limit (1,000,005) rotates for a single byte.
TEST(DiagnosticRotationTests, RotatesOnlyANonEmptyFileThatWouldPassTheLimit) {
    EXPECT_FALSE(DiagnosticRotation::shouldRotate(0, 5'000'000, 1'000'000));
    EXPECT_FALSE(DiagnosticRotation::shouldRotate(999'990, 10, 1'000'000));
    EXPECT_TRUE(DiagnosticRotation::shouldRotate(999'990, 11, 1'000'000));
    EXPECT_TRUE(DiagnosticRotation::shouldRotate(1, 1'000'000, 1'000'000));
    EXPECT_TRUE(DiagnosticRotation::shouldRotate(1'000'005, 1, 1'000'000));
}

// With only HOME set the folder is HOME/.local/state/kestovar/logs; XDG_STATE_HOME, when set, is
// used in place of HOME/.local/state even without HOME.
TEST(DiagnosticFileSinkFolderTests, LivesInTheStateFolder) {
    XdgPaths paths([](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") {
            return "/home/ada";
        }
        return std::nullopt;
    });
    EXPECT_EQ(DiagnosticFileSink::defaultDirectory(paths), "/home/ada/.local/state/kestovar/logs");
    XdgPaths custom([](const std::string& name) -> std::optional<std::string> {
        return name == "XDG_STATE_HOME" ? std::optional<std::string>("/var/state") : std::nullopt;
    });
    EXPECT_EQ(DiagnosticFileSink::defaultDirectory(custom), "/var/state/kestovar/logs");
}

// FD_CLOEXEC keeps the log descriptor from being inherited across exec.
TEST_F(DiagnosticFileSinkTests, CreatesTheFolderAndAnOwnerOnlyFile) {
    auto sink = openSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->directory(), logs());
    EXPECT_EQ(sink->currentFile(), current());
    EXPECT_EQ(sink->previousFile(), previous());
    EXPECT_EQ(TemporaryFolder::mode(current()), 0600u);
    EXPECT_GE(sink->descriptor(), 0);
    EXPECT_NE(::fcntl(sink->descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

// An existing file is narrowed to 0600 and opened for appending, so earlier content stays;
// `append` adds the newline itself.
TEST_F(DiagnosticFileSinkTests, AnExistingWorldReadableFileIsNarrowedAndContinued) {
    std::filesystem::create_directories(logs());
    TemporaryFolder::put(current(), "earlier run\n", 0644);
    auto sink = openSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(TemporaryFolder::mode(current()), 0600u);
    sink->append("this run");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(current()), "earlier run\nthis run\n");
}

// `flush` blocks until the queued write is done, so the file can be read right after it.
TEST_F(DiagnosticFileSinkTests, FlushReturnsOnceTheLineIsInTheFile) {
    auto sink = openSink();
    sink->append("a");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(current()), "a\n");
}

// The message carries the error code as category and value text, here `generic#20`.
TEST_F(DiagnosticFileSinkTests, APlainFileWhereTheFolderShouldBeGivesNoSink) {
    std::filesystem::create_directories(logs().parent_path());
    TemporaryFolder::put(logs(), "not a folder", 0600);
    EXPECT_EQ(openSink(), nullptr);
    EXPECT_EQ(systemLogMessages(), std::vector<std::string>{"diagnostics folder not created: generic#20"});
}

// Here the message is the raw errno from opening the file path.
TEST_F(DiagnosticFileSinkTests, AFolderWhereTheFileShouldBeGivesNoSink) {
    std::filesystem::create_directories(current());
    EXPECT_EQ(openSink(), nullptr);
    EXPECT_EQ(systemLogMessages(), std::vector<std::string>{"diagnostics file not opened: errno 21"});
}

// Starting at 999,990 bytes, "123456789\n" is 10 bytes and lands exactly on the 1,000,000 limit
// without rotating. The next 11-byte line rotates first: the full file replaces the old previous
// file, whose text is lost, and the new file holds only that line. The descriptor number and the
// 0600 mode stay the same, and no error is logged.
TEST_F(DiagnosticFileSinkTests, RotationBoundaries) {
    std::filesystem::create_directories(logs());
    TemporaryFolder::put(current(), std::string(999'990, 'x'), 0600);
    TemporaryFolder::put(previous(), "an older previous file\n", 0600);
    auto sink = openSink();
    const int descriptor = sink->descriptor();

    sink->append("123456789"); // 10 bytes: exactly up to the limit
    sink->flush();
    EXPECT_EQ(std::filesystem::file_size(current()), 1'000'000u);
    EXPECT_EQ(TemporaryFolder::read(previous()), "an older previous file\n");

    sink->append("1234567890"); // 11 bytes: rotates first
    sink->flush();
    EXPECT_EQ(std::filesystem::file_size(previous()), 1'000'000u);
    EXPECT_EQ(TemporaryFolder::read(previous()).substr(999'990), "123456789\n");
    EXPECT_EQ(TemporaryFolder::read(current()), "1234567890\n");
    EXPECT_EQ(sink->descriptor(), descriptor);
    EXPECT_EQ(TemporaryFolder::mode(current()), 0600u);

    // The crash path's descriptor now writes to the new current file.
    sink->writeSynchronously("epoch=1 crash error signal name=SIGSEGV number=11\n");
    EXPECT_EQ(TemporaryFolder::read(current()),
              "1234567890\nepoch=1 crash error signal name=SIGSEGV number=11\n");
    EXPECT_TRUE(systemLog->entries().empty());
}

// With a limit of 10, the empty file takes the 51-byte line whole; the next line rotates because
// the file is now non-empty and over the limit.
TEST_F(DiagnosticFileSinkTests, AnEmptyFileTakesAnyLineAndTheNextOneRotates) {
    auto sink = openSink(10);
    const std::string longLine(50, 'a');
    sink->append(longLine);
    sink->flush();
    EXPECT_FALSE(std::filesystem::exists(previous()));
    sink->append("b");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(previous()), longLine + "\n");
    EXPECT_EQ(TemporaryFolder::read(current()), "b\n");
}

// The 100 crash-path bytes are not added to the sink's size count, so the 4-byte "abc\n" is
// checked against a size of 0 and does not rotate, even though the file is already past 20 bytes.
TEST_F(DiagnosticFileSinkTests, CrashPathBytesAreNotCounted) {
    auto sink = openSink(20);
    sink->writeSynchronously(std::string(100, 'c'));
    sink->append("abc");
    sink->flush();
    EXPECT_FALSE(std::filesystem::exists(previous()));
    EXPECT_EQ(TemporaryFolder::read(current()), std::string(100, 'c') + "abc\n");
}

TEST_F(DiagnosticFileSinkTests, AFullQueueDropsLinesAndSaysHowManyOnceItRunsEmpty) {
    auto sink = openSink();
    std::promise<void> release;
    // The blocking task waits on a shared future, so the queue cannot write any line until
    // `set_value` is called.
    queue->post([blocked = release.get_future().share()] { blocked.wait(); });
    for (int i = 1; i <= 2005; ++i) {
        sink->append("line " + std::to_string(i));
    }
    release.set_value();
    sink->flush();
    sink->append("after");
    sink->flush();

    std::string expected;
    for (int i = 1; i <= 2000; ++i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    expected += "--- 5 diagnostic lines dropped: the file queue was full ---\n";
    expected += "after\n";
    EXPECT_EQ(TemporaryFolder::read(current()), expected);
}

// Rotation is needed at the second line (10 + 7 > 10), but the rename fails because the previous
// path is a non-empty folder. The file ends up holding only the last line, and a single failure
// message is logged.
TEST_F(DiagnosticFileSinkTests, AFailedRenameEmptiesTheCurrentFile) {
    std::filesystem::create_directories(previous() / "blocker"); // a folder cannot be replaced by a file
    auto sink = openSink(10);
    sink->append("123456789");
    sink->append("second");
    sink->append("third");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(current()), "third\n");
    EXPECT_EQ(systemLogMessages(), std::vector<std::string>{"diagnostics file rotate failed: errno 21"});
}

// Makes every open fail with EMFILE while it lives; the process has no other
// tests running at the same time.
class NoMoreDescriptors {
public:
    // `dup(0)` returns the lowest free descriptor number. Closing it and lowering the soft limit
    // to that number makes every later open fail with EMFILE, while descriptors already open keep
    // working. This needs descriptor 0 to be open.
    NoMoreDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Only the saved soft and hard values are restored, and this happens once the scope ends.
    ~NoMoreDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

// With a limit of 16, "123456789\n" (10) plus "second\n" (7) comes to 17, which calls for a
// rotation while no descriptor can be opened. The sink keeps its descriptor and keeps writing to
// the current file, where only the later lines remain. No previous file appears, and errno 24 is
// the EMFILE the helper forces. "third\n" then fits (7 + 6 = 13).
TEST_F(DiagnosticFileSinkTests, AFailedReopenKeepsWritingToTheCurrentFile) {
    // The sanitizer checks a virtual call on a new type with a pipe, which
    // would fail below; let it see the system log once while it still can.
    TemporaryFolder::put(folder.path() / "plain", "", 0600);
    EXPECT_EQ(DiagnosticFileSink::open(folder.path() / "plain" / "logs", 16, 10, queue, systemLog), nullptr);

    auto sink = openSink(16);
    const int descriptor = sink->descriptor();
    sink->append("123456789");
    sink->flush();
    {
        NoMoreDescriptors exhausted;
        sink->append("second");
        sink->flush();
    }
    sink->append("third");
    sink->flush();
    EXPECT_EQ(sink->descriptor(), descriptor);
    EXPECT_EQ(TemporaryFolder::read(current()), "second\nthird\n");
    EXPECT_FALSE(std::filesystem::exists(previous()));
    EXPECT_EQ(systemLogMessages(), (std::vector<std::string>{"diagnostics folder not created: generic#20",
                                                             "diagnostics file reopen failed: errno 24"}));
}

// Makes writes past `bytes` fail with EFBIG while it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first so that a write past the limit fails with EFBIG instead of ending
    // the process; the destructor restores the limit before the handler.
    explicit FileSizeLimit(rlim_t bytes) {
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

// "kept\n" is exactly 5 bytes, the size limit, so every later write fails, the crash-path write
// included. Those lines are lost, not retried, and only one message is logged. Once the limit is
// lifted, "four" is appended normally.
TEST_F(DiagnosticFileSinkTests, OnlyTheFirstWriteFailureIsReported) {
    auto sink = openSink();
    sink->append("kept");
    sink->flush();
    {
        FileSizeLimit full(5);
        sink->append("one");
        sink->append("two");
        sink->writeSynchronously("three\n");
        sink->flush();
    }
    sink->append("four");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(current()), "kept\nfour\n");
    EXPECT_EQ(systemLogMessages(), std::vector<std::string>{"diagnostics file write failed: errno 27"});
}

// The queued line keeps the sink alive after `reset`, so the descriptor stays valid until the
// blocked queue runs. `postAndWait` with an empty task waits for the queue to drain, after which
// the line is in the file and the descriptor is closed.
TEST_F(DiagnosticFileSinkTests, ReleasingTheSinkClosesItsDescriptorAfterPendingLines) {
    auto sink = openSink();
    const int descriptor = sink->descriptor();
    std::promise<void> release;
    queue->post([blocked = release.get_future().share()] { blocked.wait(); });
    sink->append("still written");
    sink.reset(); // the queued line keeps the sink alive
    EXPECT_NE(::fcntl(descriptor, F_GETFD), -1);
    release.set_value();
    queue->postAndWait({});
    EXPECT_EQ(TemporaryFolder::read(current()), "still written\n");
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
}

} // namespace
