/*
 * Exercises crash capture in three groups: writing a described exception as a block into the
 * diagnostic file and a fault into the system log; a process-wide exception preprocessor that
 * remembers the type, redacted reason and return addresses of the last throw, caught or not; and
 * fatal-signal handling, where a marker line goes to a descriptor. The record tests share a
 * fixture that wires a manual clock, a recording system log and a file sink into one logger. The
 * signal tests fork a child through ChildProcess::run, let it crash, then read the log file the
 * child appended to and check that the child still died by the same signal.
 */
#include "KestovarCore/Diagnostics/CrashCapture.h"

#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLog.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/RecordingSystemLog.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/ManualClock.h"
#include "../ChildProcess.h"
#include "../TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

namespace {

using Entry = RecordingSystemLog::Entry;

// The epoch changes from run to run, so any digits match. The name and number are filled in by
// printf, and the name goes into the regex unescaped, which works because signal names hold no
// metacharacters.
constexpr const char* kMarkerPattern = "epoch=[0-9]+ crash error signal name=%s number=%d\n";

std::string markerPattern(const char* name, int number) {
    // 128 bytes hold the pattern plus any signal name used here. snprintf truncates rather than
    // overrunning the buffer.
    char pattern[128];
    std::snprintf(pattern, sizeof pattern, kMarkerPattern, name, number);
    return pattern;
}

testing::Matcher<std::string> isMarker(const char* name, int number) {
    // MatchesRegex must match the whole string, so any text after the marker's line feed fails the
    // match.
    return MatchesRegex(markerPattern(name, number));
}

// Searching again from at + 1 also counts overlapping matches. The tests use it to count how many
// exception blocks were written.
std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class CrashCaptureRecordTests : public testing::Test {
protected:
    // The clock holds 08:15:02.123 UTC. The fixed +1h zone makes every logged timestamp read
    // 09:15:02.123+01:00, which the expected strings rely on.
    CrashCaptureRecordTests()
        : clock(sys_days{2025y / 3 / 4} + 8h + 15min + 2s + 123ms),
          systemLog(std::make_shared<RecordingSystemLog>()),
          logger(systemLog, DiagnosticTimeZone::fixed(1h), clock) {
        // The sink is attached in the constructor so that every line logged by a test reaches the
        // temporary file. It reports to the same recording system log.
        sink = DiagnosticFileSink::open(folder.path(), 1'000'000, 2000,
                                        std::make_shared<SerialQueue>("test.diagnostics"), systemLog);
        logger.attach(sink);
    }

    std::string file() {
        // The sink writes on its serial queue, so it has to be flushed first, or the file may not
        // yet hold what was logged.
        sink->flush();
        return TemporaryFolder::read(sink->currentFile());
    }

    TemporaryFolder folder;
    ManualClock clock;
    std::shared_ptr<RecordingSystemLog> systemLog;
    DiagnosticLogger logger;
    std::shared_ptr<DiagnosticFileSink> sink;
    // Each test gets a fresh deduplicator, so no window carries over from an earlier test.
    CrashExceptionDeduplicator deduplicator;
};

TEST_F(CrashCaptureRecordTests, WritesOneBlockStraightToTheFile) {
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "launched");
    // Flushing first keeps the launched line ahead of the crash block. The block itself goes
    // straight to the file, not through the queue.
    sink->flush();
    // The quoted word and the home path are redacted in the file. The name stays as given. The
    // record also lists the one line held in the logger's recent ring.
    CrashException exception{std::make_exception_ptr(std::runtime_error("no \"key\" in /home/ada/x.json")),
                             "runtime_error",
                             "no \"key\" in /home/ada/x.json",
                             {0x10},
                             {"0   kestovar 0x10 main + 1"}};
    CrashCapture::record(exception, "uncaught", logger, deduplicator);
    EXPECT_EQ(file(),
              "2025-03-04T09:15:02.123+01:00 app info launched\n"
              "2025-03-04T09:15:02.123+01:00 crash error exception origin=uncaught name=runtime_error\n"
              "  reason: no \"…\" in ~/…\n"
              "  stack:\n"
              "    0   kestovar 0x10 main + 1\n"
              "  recent lines (1):\n"
              "    2025-03-04T09:15:02.123+01:00 app info launched\n"
              "  end of exception\n");
    // The header is not a line of the ring.
    EXPECT_EQ(logger.recentLines().size(), 1u);
    // The system log gets only the origin and the name, never the reason.
    EXPECT_EQ(systemLog->entries().back(),
              (Entry{"crash", SystemLogType::fault, "exception uncaught runtime_error"}));
}

TEST_F(CrashCaptureRecordTests, AnUnsafeNameShowsAsOther) {
    // A name with spaces or angle brackets is replaced by "other", and a missing reason prints as
    // "(none)".
    CrashException exception{std::make_exception_ptr(42), "Outer<int> thing", std::nullopt, {}, {}};
    CrashCapture::record(exception, "reportException", logger, deduplicator);
    EXPECT_THAT(file(),
                HasSubstr("crash error exception origin=reportException name=other\n  reason: (none)\n"));
    EXPECT_EQ(systemLog->entries().back().message, "exception reportException other");
}

// The window runs 5 s from the last recorded time. The record at +4.9 s is skipped, the one at
// +5.0 s is written at 09:15:07.123, and so two blocks result.
TEST_F(CrashCaptureRecordTests, TheSameExceptionIsRecordedOnceWithinItsWindow) {
    CrashException exception{std::make_exception_ptr(std::logic_error("x")), "logic_error", "x", {}, {}};
    CrashCapture::record(exception, "reportException", logger, deduplicator);
    clock.advance(4900ms);
    CrashCapture::record(exception, "uncaught", logger, deduplicator);
    clock.advance(100ms);
    CrashCapture::record(exception, "uncaught", logger, deduplicator);
    std::string text = file();
    EXPECT_THAT(text, HasSubstr("origin=reportException"));
    EXPECT_THAT(text, HasSubstr("09:15:07.123+01:00 crash error exception origin=uncaught"));
    EXPECT_EQ(occurrences(text, "end of exception"), 2u);
}

TEST_F(CrashCaptureRecordTests, ABusyLoggerLeavesTheFileAloneButNotTheSystemLog) {
    CrashException exception{std::make_exception_ptr(std::logic_error("x")), "logic_error", "x", {}, {}};
    {
        // The lock is held until the scope ends. record still returns, so it gives up on the file
        // instead of waiting, yet it still posts to the system log.
        auto busy = logger.lockForTesting();
        CrashCapture::record(exception, "uncaught", logger, deduplicator);
    }
    EXPECT_EQ(file(), "");
    EXPECT_EQ(systemLog->entries().back().message, "exception uncaught logic_error");
}

TEST_F(CrashCaptureRecordTests, WithoutASinkOnlyTheSystemLogHearsOfIt) {
    // With the sink detached, nothing reaches the file. A null exception object is still accepted
    // and reported as a fault.
    logger.attach(nullptr);
    CrashException exception{nullptr, "logic_error", "x", {}, {}};
    CrashCapture::record(exception, "uncaught", logger, deduplicator);
    EXPECT_EQ(file(), "");
    EXPECT_EQ(systemLog->entries().back().type, SystemLogType::fault);
}

// Remembering is process-wide and permanent; it only adds work to throws, so
// installing it here leaves the other tests of this process unchanged.
class CrashCaptureRememberingTests : public testing::Test {
protected:
    // Installed once, before any test of the suite runs.
    static void SetUpTestSuite() { CrashCapture::installExceptionPreprocessor(); }
};

// noinline keeps this frame, and its return address, in the stack captured at the throw.
[[gnu::noinline]] void throwFromHere(const std::string& reason) {
    throw std::invalid_argument(reason);
}

// The throw is caught at once, yet its text is still remembered. The single-quoted path comes out
// as '…'.
TEST_F(CrashCaptureRememberingTests, RemembersTheLastThrownExceptionEvenWhenCaught) {
    ASSERT_TRUE(CrashCapture::remembersThrownExceptions());
    try {
        throwFromHere("cannot open '/home/ada/.ssh/id' now");
    } catch (const std::exception&) {
    }
    std::string text = CrashCapture::lastExceptionText();
    EXPECT_THAT(text, MatchesRegex("  last exception thrown at [-0-9T:.+Z]+ \\(it may have been caught\\): "
                                   "invalid_argument: cannot open '…' now\n  addresses:( 0x[0-9a-f]+)+\n"));
}

// Throws inside the standard library are seen too. Each later throw replaces the remembered text.
TEST_F(CrashCaptureRememberingTests, SeesThrowsInsideTheRuntimeLibrary) {
    std::vector<int> empty;
    EXPECT_THROW((void)empty.at(3), std::out_of_range);
    EXPECT_THAT(CrashCapture::lastExceptionText(), HasSubstr("out_of_range: vector::_M_range_check"));
    EXPECT_THROW((void)std::stoi("x"), std::invalid_argument);
    EXPECT_THAT(CrashCapture::lastExceptionText(), HasSubstr("invalid_argument: stoi\n"));
}

// A type outside std::exception shows its own type name and an empty reason after the colon.
TEST_F(CrashCaptureRememberingTests, NonStandardExceptionsHaveTheirTypeAndNoReason) {
    struct Unusual {};
    try {
        throw Unusual{};
    } catch (...) {
    }
    EXPECT_THAT(CrashCapture::lastExceptionText(),
                HasSubstr("(it may have been caught): Unusual: \n  addresses: 0x"));
}

// describe finds the return addresses recorded when this object was thrown. The rethrow done
// inside describe does not overwrite the remembered text.
TEST_F(CrashCaptureRememberingTests, DescribeFindsWhereTheExceptionWasThrown) {
    std::exception_ptr caught;
    try {
        throwFromHere("bad");
    } catch (...) {
        caught = std::current_exception();
    }
    std::string before = CrashCapture::lastExceptionText();
    CrashException described = CrashCapture::describe(caught);
    // Describing rethrows, which does not count as a new throw.
    EXPECT_EQ(CrashCapture::lastExceptionText(), before);
    EXPECT_EQ(described.object, caught);
    EXPECT_EQ(described.name, "invalid_argument");
    EXPECT_EQ(described.reason, "bad");
    ASSERT_FALSE(described.returnAddresses.empty());
    ASSERT_EQ(described.symbols.size(), described.returnAddresses.size());
    // The first frame names the test binary without its folder. No symbol may hold the
    // executable's directory or "/lib/", so library paths are stripped as well.
    EXPECT_THAT(described.symbols[0], StartsWith("0   DiagnosticsTests "));
    // readlink does not add a terminator, so the buffer starts zeroed and one byte is kept back.
    char executable[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
    std::string folder = std::filesystem::path(executable).parent_path().string();
    for (const std::string& symbol : described.symbols) {
        EXPECT_EQ(symbol.find(folder), std::string::npos) << symbol;
        EXPECT_EQ(symbol.find("/lib/"), std::string::npos) << symbol;
    }
}

TEST_F(CrashCaptureRememberingTests, DescribeOfAnExceptionFromElsewhereHasNoStack) {
    // An exception_ptr made here was never seen by the preprocessor as a throw, so it has a name
    // and reason but no addresses. An int is named "int", and a null pointer gives an empty name.
    CrashException described = CrashCapture::describe(std::make_exception_ptr(std::runtime_error("far")));
    EXPECT_EQ(described.name, "runtime_error");
    EXPECT_EQ(described.reason, "far");
    EXPECT_TRUE(described.returnAddresses.empty());
    EXPECT_EQ(CrashCapture::describe(std::make_exception_ptr(7)).name, "int");
    EXPECT_EQ(CrashCapture::describe(nullptr).name, "");
}

// Fatal signals: each runs in a child, which must still die by its signal.
class CrashSignalTests : public testing::Test {
protected:
    // Opens the log file in the child, installs the marker and runs `crash`.
    int crashInChild(const std::function<void()>& crash, bool rememberExceptions = false) {
        // The child opens the log itself and installs the marker before crashing, so only the
        // marker path is under test. O_APPEND keeps its writes at the end of the file.
        return ChildProcess::run([&](int) {
            int descriptor = ::open(log().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            CrashCapture::installSignalMarker(descriptor);
            if (rememberExceptions) {
                CrashCapture::installExceptionPreprocessor();
            }
            crash();
        });
    }
    // This path lies in the parent's temporary folder, so the parent can read what the dead child
    // wrote.
    std::filesystem::path log() const { return folder / "kestovar.log"; }
    std::string logText() const { return TemporaryFolder::read(log()); }
    // The child inherits any exception text this process remembered before.
    std::string marker() const {
        std::string text = logText();
        // If the file has no line feed, npos + 1 wraps to 0 and the result is empty.
        return text.substr(0, text.find('\n') + 1);
    }

    TemporaryFolder folder;
};

TEST_F(CrashSignalTests, ASegmentationFaultLeavesTheMarkerAndTheLastException) {
    // The child throws and catches first, so the marker is followed by the remembered exception
    // with its reason redacted.
    int status = crashInChild(
        [] {
            try {
                throw std::runtime_error("config \"token\" at /home/ada/.config/x");
            } catch (const std::exception&) {
            }
            // A PROT_NONE page makes the following write fault for certain.
            void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        },
        /*rememberExceptions=*/true);
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGSEGV)) << ChildProcess::describe(status);
    std::string text = logText();
    std::size_t markerEnd = text.find('\n') + 1;
    EXPECT_THAT(text.substr(0, markerEnd), isMarker("SIGSEGV", 11)) << text;
    EXPECT_THAT(text.substr(markerEnd),
                MatchesRegex("  last exception thrown at .* \\(it may have been caught\\): runtime_error: "
                             "config \"…\" at ~/…\n  addresses:( 0x[0-9a-f]+)+\n"));
}

TEST_F(CrashSignalTests, AnAbortWithoutAnyExceptionWritesOnlyTheMarker) {
    // A forked child inherits the remembered text, which would add lines after the marker. The
    // test therefore only runs when the parent has remembered nothing.
    if (!CrashCapture::lastExceptionText().empty()) {
        GTEST_SKIP() << "this process remembered an exception already; run the test on its own";
    }
    int status = crashInChild([] { std::abort(); }, /*rememberExceptions=*/true);
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGABRT)) << ChildProcess::describe(status);
    // The whole log must be the marker line and nothing else.
    EXPECT_THAT(logText(), isMarker("SIGABRT", SIGABRT));
}

TEST_F(CrashSignalTests, ABusErrorUsesTheSystemsNumber) {
    std::filesystem::path empty = folder / "empty";
    // The file is empty, so mapping it succeeds but reading its first page lies past the end.
    TemporaryFolder::put(empty, "", 0600);
    int status = crashInChild([&] {
        int descriptor = ::open(empty.c_str(), O_RDONLY);
        // Reading a mapped page past the end of a file raises SIGBUS.
        auto* bytes =
            static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, descriptor, 0));
        (void)bytes[0];
    });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGBUS)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGBUS", 7));
}

TEST_F(CrashSignalTests, AnIllegalInstruction) {
    // The child is expected to die by SIGILL, and the marker must name it.
    int status = crashInChild([] { __builtin_trap(); });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGILL)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGILL", 4));
}

TEST_F(CrashSignalTests, ABreakpointTrapIsNotSwallowed) {
    // A trap does not repeat when the handler returns, so the handler has to
    // raise it again for the process to end.
    int status = crashInChild([] {
#if defined(__x86_64__) || defined(__i386__)
        // int3 raises SIGTRAP on x86, and the handler returns to the next instruction.
        asm volatile("int3");
#else
        ::raise(SIGTRAP);
#endif
    });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGTRAP)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGTRAP", 5));
}

// Each frame is kept: the compiler cannot see that the recursion never ends.
[[gnu::noinline]] std::size_t recurse(std::size_t depth) {
    // 512 volatile bytes per level use up the stack quickly. depth starts at 1 and only grows, so
    // the zero case is never reached.
    volatile char frame[512];
    frame[depth % sizeof frame] = 1;
    if (depth == 0) {
        return 0;
    }
    // Adding frame[0] after the call keeps it from becoming a tail call, so every frame stays on
    // the stack.
    return recurse(depth + 1) + frame[0];
}

TEST_F(CrashSignalTests, AStackOverflowIsHandledOnTheAlternateStack) {
    // With the main stack exhausted, the handler only has room to run on an alternate stack.
    int status = crashInChild([] { (void)recurse(1); });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGSEGV)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGSEGV", 11));
}

TEST_F(CrashSignalTests, AFaultOnAnotherThreadLeavesTheMarker) {
    int status = crashInChild([] {
        // The handler covers the whole process, so a fault on a worker thread is caught too.
        std::thread worker([] {
            void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int*>(page) = 1;
        });
        worker.join();
    });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGSEGV)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGSEGV", 11));
}

TEST_F(CrashSignalTests, ASignalSentByAnotherProcessStillEndsIt) {
    // A SIGSEGV sent by kill does not repeat when the handler returns, so the handler has to raise
    // it again for the process to end.
    int status = crashInChild([] { ::kill(::getpid(), SIGSEGV); });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGSEGV)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGSEGV", 11));
}

TEST_F(CrashSignalTests, ThePreviousHandlerStillRuns) {
    // Static so that the capture-less handler can reach it. It is opened in the parent and
    // inherited by the child.
    static int notes = -1;
    notes = ::open((folder / "previous").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    int status = ChildProcess::run([&](int) {
        // This handler is installed before the marker. On the first raise, the marker runs, then
        // this handler writes its note and resets SIGABRT to the default, so the second raise ends
        // the child. The note and the marker each appear once.
        struct sigaction previous {};
        previous.sa_handler = [](int) {
            (void)!::write(notes, "previous\n", 9);
            ::signal(SIGABRT, SIG_DFL);
        };
        ::sigaction(SIGABRT, &previous, nullptr);
        CrashCapture::installSignalMarker(
            ::open(log().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
        ::raise(SIGABRT);
        ::raise(SIGABRT);
    });
    ::close(notes);
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGABRT)) << ChildProcess::describe(status);
    EXPECT_THAT(marker(), isMarker("SIGABRT", 6));
    EXPECT_EQ(TemporaryFolder::read(folder / "previous"), "previous\n");
}

TEST_F(CrashSignalTests, InstallingASecondTimeChangesNothing) {
    std::filesystem::path other = folder / "other.log";
    std::string reported;
    int status = ChildProcess::run(
        [&](int out) {
            int first = ::open(log().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            int second = ::open(other.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            CrashCapture::installSignalMarker(first);
            CrashCapture::installSignalMarker(second);
            // The result travels back to the parent through the out descriptor into reported.
            ChildProcess::report(out, CrashCapture::signalMarkerDescriptor() == first ? "first" : "second");
            ::raise(SIGSEGV);
        },
        &reported);
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGSEGV)) << ChildProcess::describe(status);
    EXPECT_EQ(reported, "first");
    EXPECT_THAT(marker(), isMarker("SIGSEGV", 11));
    EXPECT_EQ(TemporaryFolder::read(other), "");
}

TEST_F(CrashSignalTests, AnUncaughtExceptionIsRecordedThenEndsTheProcess) {
    std::filesystem::path previousRan = folder / "previous-terminate";
    // Static so that the capture-less terminate handler can read it.
    static std::string previousRanPath;
    previousRanPath = previousRan.string();
    int status = ChildProcess::run([&](int) {
        // This earlier terminate handler must still run after the uncaught exception is recorded.
        // It proves that with its file, then aborts.
        std::set_terminate([] {
            TemporaryFolder::put(previousRanPath, "ran", 0600);
            std::abort();
        });
        auto sink = DiagnosticFileSink::open(folder.path(), 1'000'000, 2000,
                                             std::make_shared<SerialQueue>("test.diagnostics"), nullptr);
        DiagnosticLogger::shared().attach(sink);
        // The marker shares the sink's descriptor, so the exception block and the signal lines
        // land in one file in order.
        CrashCapture::installSignalMarker(sink->descriptor());
        CrashCapture::installExceptionPreprocessor();
        CrashCapture::installUncaughtExceptionHandler();
        DiagnosticLog::info(DiagnosticCategory::app, "starting");
        // Flushing first puts "starting" ahead of the block and lets it appear among the recent
        // lines.
        sink->flush();
        // Nothing may catch it on the way out, not even the test framework.
        [&]() noexcept { throwFromHere("gave up on /tmp/kestovar-x/state.json"); }();
    });
    EXPECT_TRUE(ChildProcess::diedBy(status, SIGABRT)) << ChildProcess::describe(status);
    EXPECT_EQ(TemporaryFolder::read(previousRan), "ran");
    std::string text = logText();
    // The temporary path is redacted to <tmp>. The first frame shows the module name and a
    // 16-digit offset. After the block come the SIGABRT marker from abort and the remembered last
    // throw.
    EXPECT_THAT(text, MatchesRegex(".* app info starting\n"
                                   ".* crash error exception origin=uncaught name=invalid_argument\n"
                                   "  reason: gave up on <tmp>\n"
                                   "  stack:\n"
                                   "    0   DiagnosticsTests +0x[0-9a-f]{16} .*\n"
                                   "(    .*\n)+"
                                   "  recent lines \\([0-9]+\\):\n"
                                   "(    .*\n)*"
                                   "    .* app info starting\n"
                                   "  end of exception\n"
                                   "epoch=[0-9]+ crash error signal name=SIGABRT number=6\n"
                                   "  last exception thrown at .*: invalid_argument: gave up on <tmp>\n"
                                   "  addresses:( 0x[0-9a-f]+)+\n"))
        << text;
}

} // namespace
