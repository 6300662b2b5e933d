/*
 * Exercises the previous-run crash check and the launch log line. Each test puts report files with
 * chosen modification times into a temporary reports folder, runs Diagnostics::checkPreviousRun or
 * Diagnostics::noteLaunch against in-memory or file-backed user defaults, then reads back two
 * things: the date remembered under the crash-report key and the crash lines in the logger's
 * recent lines. The remembered date works as a high-water mark: a report newer than it is logged
 * once and becomes the new mark, while a first run only records a mark and logs nothing. The
 * fixture's ManualClock is passed twice to DiagnosticsServices, and the last test shows that
 * advancing it runs the delayed second check.
 */
#include "KestovarApp/Diagnostics/LaunchNote.h"

#include "AccessibilityObservation/FakeAccessibilityAuthorization.h"
#include "KestovarApp/Diagnostics/DiagnosticsDesktop.h"
#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarCore/Diagnostics/CrashReports.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/FakeAgentHookInstallation.h"
#include "KestovarCore/FakeCommandRunner.h"
#include "KestovarCore/ManualClock.h"
#include "KestovarCore/Preferences/FileUserDefaults.h"
#include "KestovarCore/Preferences/InMemoryUserDefaults.h"
#include "../KestovarCoreTests/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::EndsWith;

namespace {

namespace fs = std::filesystem;
using TimePoint = system_clock::time_point;

// Fixed launch instant shared by the clock and the report times, so offsets such as kNoon + 1s
// compare exactly.
const TimePoint kNoon = sys_days{2025y / 3 / 4} + 12h;
// Defaults key under which the check keeps the newest report time it has seen; remembered() reads
// it back.
const std::string kKey(CrashReports::kLastSeenDefaultsKey);

// Ignores both desktop requests, so noteLaunch can run without opening folders or showing
// failures.
class NoDesktop final : public DiagnosticsDesktop {
public:
    void showFolder(const fs::path&) override {}
    void showExportFailure() override {}
};

class LaunchNoteTests : public testing::Test {
protected:
    LaunchNoteTests() { fs::create_directories(reports); }

    // The default build has version 0.1.0 and no build number; the launch test expects it rendered
    // as build=dev.
    DiagnosticsServices services(BuildInfo build = {"0.1.0", std::nullopt, "6.1.0-13-amd64", "x86_64",
                                                    "3.2"}) {
        // The work runner calls each job inline, so any work noteLaunch hands off has finished
        // before it returns.
        return DiagnosticsServices{
            logger,
            clock,
            DiagnosticTimeZone::fixed(0s),
            accessibility,
            &claudeHooks,
            &codexHooks,
            commands,
            clock,
            desktop,
            [](DiagnosticsServices::Work work) { work(); },
            std::move(build),
            root / "logs",
            reports,
            root / "tmp",
        };
    }
    // Writes a placeholder report and then sets its modification time, which is the value the
    // check compares against the remembered date.
    void addReport(const std::string& name, TimePoint modified) {
        TemporaryFolder::put(reports / name, "{}", 0600);
        TemporaryFolder::setModified(reports / name, modified);
    }
    void check(TimePoint launchedAt = kNoon) {
        Diagnostics::checkPreviousRun(launchedAt, defaults, reports, logger);
    }
    std::optional<TimePoint> remembered() const { return defaults.date(kKey); }
    // Keeps only previous-run crash lines and cuts each one at " crash ", dropping the timestamp
    // prefix so tests can compare fixed text.
    std::vector<std::string> crashLines() const {
        std::vector<std::string> found;
        for (const std::string& line : logger.recentLines()) {
            if (line.find(" crash error previous.run.crashed ") != std::string::npos) {
                found.push_back(line.substr(line.find(" crash ")));
            }
        }
        return found;
    }

    TemporaryFolder root;
    const fs::path reports = root / "DiagnosticReports";
    ManualClock clock{kNoon};
    // Built with a null first argument and a UTC zone; the tests see its output only through
    // recentLines().
    DiagnosticLogger logger{nullptr, DiagnosticTimeZone::fixed(0s), clock};
    InMemoryUserDefaults defaults;
    FakeAccessibilityAuthorization accessibility;
    FakeAgentHookInstallation claudeHooks;
    FakeAgentHookInstallation codexHooks;
    FakeCommandRunner commands;
    NoDesktop desktop;
};

TEST_F(LaunchNoteTests, AFirstRunRemembersTheLaunchOrTheNewestReportAndLogsNothing) {
    fs::remove_all(reports); // a missing folder is an empty one
    check();
    // With no reports, the launch time itself becomes the mark.
    EXPECT_EQ(remembered(), kNoon);

    defaults.remove(kKey);
    fs::create_directories(reports);
    addReport("Kestovar-old.ips", kNoon - 2h);
    addReport("Kestovar-older.ips", kNoon - 3h);
    check();
    // With reports present, the newest one's time (2h before launch) is remembered instead, and
    // neither run logs a crash.
    EXPECT_EQ(remembered(), kNoon - 2h);
    EXPECT_TRUE(crashLines().empty());
}

TEST_F(LaunchNoteTests, ANewerReportIsLoggedOnceAndRemembered) {
    defaults.set(kKey, kNoon);
    // A report exactly at the remembered time is not newer, so it is not logged.
    addReport("Kestovar-same.ips", kNoon);
    check();
    EXPECT_TRUE(crashLines().empty());
    EXPECT_EQ(remembered(), kNoon);

    addReport("Kestovar-later.ips", kNoon + 1s);
    check();
    // The repeated check now finds that report no newer than the mark, so only one line appears.
    check();
    EXPECT_EQ(crashLines(),
              std::vector<std::string>{" crash error previous.run.crashed report=Kestovar-later.ips"});
    EXPECT_EQ(remembered(), kNoon + 1s);
}

TEST_F(LaunchNoteTests, AReportIsLoggedOnceThoughItsDateComesBackFromTheFileSlightlyEarlier) {
    // Stored as a double, this date reads back 43 ns early.
    auto stored = FileUserDefaults::open(root.path(), FileUserDefaults::kStandardDomain);
    ASSERT_TRUE(stored.ok());
    FileUserDefaults& file = **stored;
    file.set(kKey, kNoon);
    // The report sits 997 ns past a whole second. Once this time is stored as the mark, a read
    // that comes back a few nanoseconds early would make the same report look newer again; the
    // test expects one line across three launches.
    addReport("Kestovar-later.ips", kNoon + 1s + 997ns);
    for (int launch = 0; launch < 3; ++launch) {
        // Reopening each time makes every launch read the mark from the file, not from memory.
        auto reopened = FileUserDefaults::open(root.path(), FileUserDefaults::kStandardDomain);
        ASSERT_TRUE(reopened.ok());
        Diagnostics::checkPreviousRun(kNoon + 1h, **reopened, reports, logger);
    }
    EXPECT_EQ(crashLines(),
              std::vector<std::string>{" crash error previous.run.crashed report=Kestovar-later.ips"});
}

TEST_F(LaunchNoteTests, WithARememberedDateAndNoReportsNothingIsStored) {
    defaults.set(kKey, kNoon - 1h);
    // setCount lets the test prove that no write happened when nothing is newer.
    const int writes = defaults.setCount();
    check();
    EXPECT_EQ(defaults.setCount(), writes);
    EXPECT_EQ(remembered(), kNoon - 1h);
}

TEST_F(LaunchNoteTests, AValueOfAnotherTypeCountsAsAFirstRun) {
    // A string under the key is not a date, so it is treated as absent: nothing is logged and the
    // newest report's time is stored.
    defaults.set(kKey, "2025-03-04T12:00:00Z");
    addReport("Kestovar-x.ips", kNoon + 1h);
    check();
    EXPECT_TRUE(crashLines().empty());
    EXPECT_EQ(remembered(), kNoon + 1h);
}

TEST_F(LaunchNoteTests, AnUnsafeReportNameIsLoggedAsOther) {
    defaults.set(kKey, kNoon);
    // The space in the name makes the logged report field fall back to "other".
    addReport("Kestovar-a b.ips", kNoon + 1s);
    check();
    EXPECT_EQ(crashLines(), std::vector<std::string>{" crash error previous.run.crashed report=other"});
}

TEST_F(LaunchNoteTests, TheLaunchLineCarriesTheBuildAndSetsVerboseLogging) {
    DiagnosticsServices launch = services();
    // Passing true turns on verbose logging. The launch line is the first recent line, and it
    // shows file=no because this logger has no file.
    Diagnostics::noteLaunch(true, launch, defaults);
    EXPECT_TRUE(logger.isVerbose());
    ASSERT_FALSE(logger.recentLines().empty());
    EXPECT_THAT(
        logger.recentLines().front(),
        EndsWith(
            " app info launch version=0.1.0 build=dev macos=6.1.0-13-amd64 sdk=3.2 verbose=yes file=no"));

    // A missing version renders as dev and a missing SDK as none; the last two arguments become
    // the verbose and file fields.
    EXPECT_EQ(
        Diagnostics::launchFields(BuildInfo{std::nullopt, "412", "6.1", "x86_64", std::nullopt}, false, true),
        (DiagnosticFields{{"version", "dev"},
                          {"build", "412"},
                          {"macos", "6.1"},
                          {"sdk", "none"},
                          {"verbose", "no"},
                          {"file", "yes"}}));
}

TEST_F(LaunchNoteTests, TheSecondCheckFifteenSecondsLaterFindsALateReport) {
    // The mark and the existing report are both an hour before launch, so the first check finds
    // nothing newer.
    defaults.set(kKey, kNoon - 1h);
    addReport("Kestovar-before.ips", kNoon - 1h);
    DiagnosticsServices launch = services();
    Diagnostics::noteLaunch(false, launch, defaults);
    EXPECT_TRUE(crashLines().empty());

    // The system writes the report of the previous run a few seconds late.
    clock.advance(5s);
    addReport("Kestovar-late.ips", kNoon + 5s);
    // 5 s plus 9999 ms is 14.999 s, one millisecond short of the second check.
    clock.advance(9999ms);
    EXPECT_TRUE(crashLines().empty());
    // At 15 s after launch the scheduled second check runs, logs the late report and makes its
    // time the mark.
    clock.advance(1ms);
    EXPECT_EQ(crashLines(),
              std::vector<std::string>{" crash error previous.run.crashed report=Kestovar-late.ips"});
    EXPECT_EQ(remembered(), kNoon + 5s);

    clock.advance(1h); // two checks per launch, no more
    EXPECT_EQ(crashLines().size(), 1u);
    // No further check is left queued on the clock.
    EXPECT_EQ(clock.pendingCount(), 0u);
}

} // namespace
