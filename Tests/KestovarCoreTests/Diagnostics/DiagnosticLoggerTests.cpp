/*
 * Tests a logger that stamps each line with an injected clock and zone. Each line goes to three
 * outputs: a ring of the most recent lines, an attached file sink, and a system log. The level
 * maps to a system log type: info becomes notice, error and debug keep their own. Debug lines are
 * built only while verbose is on, so their field builder is never called otherwise. `attach` swaps
 * or removes the sink. The `IfAvailable` reads give up instead of waiting when the lock is held,
 * for use on the crash path. The logger takes concurrent calls, and `DiagnosticLog` forwards to
 * one shared instance.
 */
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"

#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLog.h"
#include "KestovarCore/Diagnostics/RecordingSystemLog.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/ManualClock.h"
#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

using Lines = std::vector<std::string>;
using Entry = RecordingSystemLog::Entry;

class DiagnosticLoggerTests : public testing::Test {
protected:
    // The clock starts at 08:15:02.123 UTC and the zone is +1h, so lines read 09:15:02.123+01:00.
    // `clock` and `systemLog` are declared before `logger`, so they are built first.
    DiagnosticLoggerTests()
        : clock(sys_days{2025y / 3 / 4} + 8h + 15min + 2s + 123ms),
          systemLog(std::make_shared<RecordingSystemLog>()),
          logger(systemLog, DiagnosticTimeZone::fixed(1h), clock) {}

    // The sink gets its own queue but shares the recording system log, so its errors would land
    // next to the logger's entries.
    std::shared_ptr<DiagnosticFileSink> attachSink() {
        auto sink = DiagnosticFileSink::open(folder.path(), 1'000'000, 2000,
                                             std::make_shared<SerialQueue>("test.diagnostics"), systemLog);
        logger.attach(sink);
        return sink;
    }

    ManualClock clock;
    std::shared_ptr<RecordingSystemLog> systemLog;
    DiagnosticLogger logger;
    TemporaryFolder folder;
};

// One call reaches all three outputs. The system log entry keeps the category separately and gets
// only the message, without timestamp or level, and info becomes notice.
TEST_F(DiagnosticLoggerTests, WritesTheLineToTheRingTheFileAndTheMessageToTheSystemLog) {
    auto sink = attachSink();
    logger.log(DiagnosticLevel::info, DiagnosticCategory::settings, "verboseLogging",
               {{"on", DiagnosticValue::boolean(true)}});
    const std::string line = "2025-03-04T09:15:02.123+01:00 settings info verboseLogging on=yes";
    EXPECT_EQ(logger.recentLines(), Lines{line});
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(sink->currentFile()), line + "\n");
    EXPECT_EQ(systemLog->entries(),
              (std::vector<Entry>{{"settings", SystemLogType::notice, "verboseLogging on=yes"}}));
}

// With verbose off, the field builder never runs and nothing reaches the ring, the system log or
// the file. After `setVerbose(true)` it runs exactly once and the entry's type is debug.
TEST_F(DiagnosticLoggerTests, DebugLinesAreNotBuiltWhileVerboseIsOff) {
    auto sink = attachSink();
    int built = 0;
    auto fields = [&] {
        ++built;
        return DiagnosticFields{{"size", DiagnosticValue::size(320, 180)}};
    };
    logger.log(DiagnosticLevel::debug, DiagnosticCategory::panel, "measure", fields);
    logger.log(DiagnosticLevel::debug, DiagnosticCategory::panel, "frame");
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(logger.recentLines().empty());
    EXPECT_TRUE(systemLog->entries().empty());
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(sink->currentFile()), "");

    logger.setVerbose(true);
    EXPECT_TRUE(logger.isVerbose());
    logger.log(DiagnosticLevel::debug, DiagnosticCategory::panel, "measure", fields);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(logger.recentLines(), Lines{"2025-03-04T09:15:02.123+01:00 panel debug measure size=320x180"});
    EXPECT_EQ(systemLog->entries(),
              (std::vector<Entry>{{"panel", SystemLogType::debug, "measure size=320x180"}}));
}

// Both verbose states record the info and error lines, 4 in all; entry 1 is the first error, whose
// type stays error.
TEST_F(DiagnosticLoggerTests, InfoAndErrorLinesIgnoreTheVerboseSwitch) {
    for (bool verbose : {false, true}) {
        logger.setVerbose(verbose);
        logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "launch");
        logger.log(DiagnosticLevel::error, DiagnosticCategory::monitor, "failed", [] {
            return DiagnosticFields{{"source", "usage"}};
        });
    }
    Lines expected;
    for (int i = 0; i < 2; ++i) {
        expected.push_back("2025-03-04T09:15:02.123+01:00 app info launch");
        expected.push_back("2025-03-04T09:15:02.123+01:00 monitor error failed source=usage");
    }
    EXPECT_EQ(logger.recentLines(), expected);
    EXPECT_EQ(systemLog->entries().at(1), (Entry{"monitor", SystemLogType::error, "failed source=usage"}));
}

// After advancing 1500 ms, .123 becomes 03.623. `formattedLine` uses the current clock as well but
// adds nothing to the ring.
TEST_F(DiagnosticLoggerTests, EachLineIsStampedWhenItIsWritten) {
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "first");
    clock.advance(1500ms);
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "second");
    EXPECT_EQ(logger.recentLines(), (Lines{"2025-03-04T09:15:02.123+01:00 app info first",
                                           "2025-03-04T09:15:03.623+01:00 app info second"}));
    EXPECT_EQ(
        logger.formattedLine(DiagnosticLevel::error, DiagnosticCategory::crash, "exception origin=uncaught"),
        "2025-03-04T09:15:03.623+01:00 crash error exception origin=uncaught");
    EXPECT_EQ(logger.recentLines().size(), 2u); // formattedLine records nothing
}

// 201 lines go into a ring of 200, so n=1 is evicted and the ring runs from n=2 to n=201.
TEST_F(DiagnosticLoggerTests, TheRingKeepsTheLast200Lines) {
    for (int i = 1; i <= 201; ++i) {
        logger.log(DiagnosticLevel::info, DiagnosticCategory::monitor, "tick",
                   {{"n", DiagnosticValue::count(i)}});
    }
    Lines recent = logger.recentLines();
    ASSERT_EQ(recent.size(), 200u);
    EXPECT_TRUE(recent.front().ends_with(" tick n=2"));
    EXPECT_TRUE(recent.back().ends_with(" tick n=201"));
}

// Disabling notice drops only the info entry from the system log; the ring still receives both
// lines.
TEST_F(DiagnosticLoggerTests, ASystemLogTypeThatIsOffIsSkipped) {
    systemLog->setEnabled(SystemLogType::notice, false);
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "launch");
    logger.log(DiagnosticLevel::error, DiagnosticCategory::app, "broken");
    EXPECT_EQ(systemLog->entries(), (std::vector<Entry>{{"app", SystemLogType::error, "broken"}}));
    EXPECT_EQ(logger.recentLines().size(), 2u);
}

// A null system log turns system log output off, and a zero offset prints Z.
TEST_F(DiagnosticLoggerTests, WithoutSystemLogOrSinkLinesStillReachTheRing) {
    DiagnosticLogger quiet(nullptr, DiagnosticTimeZone::fixed(0s), clock);
    EXPECT_FALSE(quiet.sendsToSystemLog());
    EXPECT_EQ(quiet.sink(), nullptr);
    quiet.log(DiagnosticLevel::error, DiagnosticCategory::hooks, "listener.failed");
    EXPECT_EQ(quiet.recentLines(), Lines{"2025-03-04T08:15:02.123Z hooks error listener.failed"});
}

// `attach(nullptr)` stops file output for later lines only; the test still holds the sink, so it
// can flush and read what was written before.
TEST_F(DiagnosticLoggerTests, DetachingStopsFileOutputForLaterLines) {
    auto sink = attachSink();
    EXPECT_EQ(logger.sink(), sink);
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "before");
    logger.attach(nullptr);
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "after");
    sink->flush();
    EXPECT_EQ(TemporaryFolder::read(sink->currentFile()), "2025-03-04T09:15:02.123+01:00 app info before\n");
    EXPECT_EQ(logger.recentLines().size(), 2u);
}

// While this thread holds the lock, both reads on other threads return at once, empty or null. If
// they waited for the lock, the `get` calls would never return. After the lock is released they
// see the line and the sink.
TEST_F(DiagnosticLoggerTests, CrashPathReadsGiveUpAtOnceWhileTheLockIsHeld) {
    auto sink = attachSink();
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "launch");
    {
        auto held = logger.lockForTesting();
        auto lines = std::async(std::launch::async, [&] { return logger.recentLinesIfAvailable(); });
        auto attached = std::async(std::launch::async, [&] { return logger.sinkIfAvailable(); });
        EXPECT_EQ(lines.get(), std::nullopt);
        EXPECT_EQ(attached.get(), nullptr);
    }
    EXPECT_EQ(logger.recentLinesIfAvailable(), Lines{"2025-03-04T09:15:02.123+01:00 app info launch"});
    EXPECT_EQ(logger.sinkIfAvailable(), sink);
}

// 8 threads × 100 lines give 800 newlines in the file and 800 system log entries, and the ring is
// left full at its capacity. 800 is below the sink's pending limit of 2000, so no line is dropped.
TEST_F(DiagnosticLoggerTests, ManyThreadsLogCompleteLines) {
    auto sink = attachSink();
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLinesEach; ++i) {
                logger.log(DiagnosticLevel::info, DiagnosticCategory::monitor, "tick",
                           {{"thread", DiagnosticValue::count(t)}, {"n", DiagnosticValue::count(i)}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    sink->flush();
    std::string contents = TemporaryFolder::read(sink->currentFile());
    EXPECT_EQ(std::count(contents.begin(), contents.end(), '\n'), kThreads * kLinesEach);
    EXPECT_EQ(logger.recentLines().size(), DiagnosticLogger::kRecentCapacity);
    EXPECT_EQ(systemLog->entries().size(), std::size_t(kThreads * kLinesEach));
}

// The shared logger may already hold lines from elsewhere, so only its last two are checked. The
// debug builder is not called because verbose is off on the shared logger.
TEST(DiagnosticLogTests, GoesThroughTheSharedLogger) {
    DiagnosticLogger& shared = DiagnosticLogger::shared();
    EXPECT_EQ(&shared, &DiagnosticLogger::shared());
    EXPECT_TRUE(shared.sendsToSystemLog());
    bool built = false;
    DiagnosticLog::debug(DiagnosticCategory::panel, "measure", [&] {
        built = true;
        return DiagnosticFields{};
    });
    EXPECT_FALSE(built);
    DiagnosticLog::info(DiagnosticCategory::settings, "verboseLogging",
                        {{"on", DiagnosticValue::boolean(false)}});
    DiagnosticLog::error(DiagnosticCategory::hooks, "listener.failed");
    Lines recent = shared.recentLines();
    ASSERT_GE(recent.size(), 2u);
    EXPECT_TRUE(recent[recent.size() - 2].ends_with(" settings info verboseLogging on=no"));
    EXPECT_TRUE(recent.back().ends_with(" hooks error listener.failed"));
}

} // namespace
