/*
 * Tests how the program finds its own crash reports and decides whether the previous run crashed.
 * Names must match the report pattern to count. `list` reads a folder and returns matching reports
 * newest first, and it leaves out any report whose modification time cannot be read. `newest`
 * sorts by time and trims to a count, and it keeps equal times in their input order. `previousRun`
 * compares the reports with a remembered time and answers `firstRun`, `nothingNew` or `crashed`.
 * The last test shows that storing the reported file's time as the remembered time stops the same
 * report from being shown again on a later launch.
 */
#include "KestovarCore/Diagnostics/CrashReports.h"

#include "KestovarCore/XdgPaths.h"
#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

using TimePoint = CrashReports::TimePoint;

// Fixed base time; every other time in the file is an offset from it, so expected orders can be
// read as hours later or earlier.
const TimePoint kTen = sys_days{2025y / 3 / 4} + 10h;

// Builds a report in memory under a path that is never created, so the `newest` and `previousRun`
// tests never touch the disk.
CrashReportFile report(std::string name, TimePoint modified) {
    return {std::filesystem::path("/reports") / name, modified};
}

class CrashReportsListTests : public testing::Test {
protected:
    // The modification time is set after the write because `list` orders by that time, not by name
    // or by creation order.
    void addFile(const std::string& name, TimePoint modified) {
        TemporaryFolder::put(folder / name, "{}", 0600);
        TemporaryFolder::setModified(folder / name, modified);
    }
    // Reduces reports to their names so an expected order can be written as a short list of
    // strings.
    std::vector<std::string> names(const std::vector<CrashReportFile>& reports) {
        std::vector<std::string> result;
        for (const CrashReportFile& file : reports) {
            result.push_back(file.name());
        }
        return result;
    }

    TemporaryFolder folder;
};

// Accepted names start with `Kestovar-` or `KestovarApp-`, may have an empty middle, and end in
// exactly `.ips`. The rejected names show that the prefix and extension are case-sensitive, the
// hyphen is required, a leading dot or a trailing suffix disqualifies a name, and other `Kestovar`
// prefixes do not match.
TEST(CrashReportsTests, OnlyTheProgramsOwnReportsCount) {
    for (const char* name :
         {"Kestovar-x.ips", "KestovarApp-x.ips", "Kestovar-.ips", "Kestovar-2025-03-04-101500.ips"}) {
        EXPECT_TRUE(CrashReports::isKestovarReport(name)) << name;
    }
    for (const char* name : {"Kestovar.ips", "kestovar-x.ips", "KestovarHelper-x.ips", "Kestovar-x.crash",
                             "Kestovar-x.ips.bak", ".Kestovar-x.ips", "", "Kestovar-x.IPS"}) {
        EXPECT_FALSE(CrashReports::isKestovarReport(name)) << name;
    }
}

// The environment stub answers only HOME, so the state folder falls back to HOME/.local/state, and
// the reports live in its kestovar/DiagnosticReports subfolder.
TEST(CrashReportsTests, ReportsLiveInTheStateFolder) {
    XdgPaths paths([](const std::string& name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("/home/ada") : std::nullopt;
    });
    EXPECT_EQ(CrashReports::defaultDirectory(paths), "/home/ada/.local/state/kestovar/DiagnosticReports");
}

// Three files are newer than all the reports (kTen+5h), yet the name filter drops them. The other
// prefix, the `.crash` extension and the leading dot each exclude one file. The rest sort as b
// (+2h), c (+1h 250ms), a (+0).
TEST_F(CrashReportsListTests, ListsOwnReportsNewestFirst) {
    addFile("Kestovar-a.ips", kTen);
    addFile("Kestovar-b.ips", kTen + 2h);
    addFile("KestovarApp-c.ips", kTen + 1h + 250ms);
    addFile("Other-d.ips", kTen + 5h);
    addFile("Kestovar-e.crash", kTen + 5h);
    addFile(".Kestovar-f.ips", kTen + 5h);
    std::vector<CrashReportFile> reports = CrashReports::list(folder.path());
    EXPECT_EQ(names(reports),
              (std::vector<std::string>{"Kestovar-b.ips", "KestovarApp-c.ips", "Kestovar-a.ips"}));
    // The size is asserted before indexing so that a short result fails cleanly instead of reading
    // out of range.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].url, folder / "Kestovar-b.ips");
    // The 250 ms part survives the read back, so `modified` keeps sub-second precision from the
    // file system.
    EXPECT_EQ(reports[1].modified, kTen + 1h + 250ms);
}

// The symlink points at a target that does not exist, so its date cannot be read. Only that entry
// is dropped; the rest of the listing still succeeds.
TEST_F(CrashReportsListTests, AReportWhoseDateCannotBeReadIsLeftOut) {
    addFile("Kestovar-a.ips", kTen);
    std::filesystem::create_symlink(folder / "gone", folder / "Kestovar-dangling.ips");
    EXPECT_EQ(names(CrashReports::list(folder.path())), (std::vector<std::string>{"Kestovar-a.ips"}));
}

// Neither a missing path nor a regular file is an error: both give an empty list.
TEST_F(CrashReportsListTests, AMissingOrUnreadableFolderIsAnEmptyList) {
    EXPECT_TRUE(CrashReports::list(folder / "missing").empty());
    TemporaryFolder::put(folder / "plain-file", "x", 0600);
    EXPECT_TRUE(CrashReports::list(folder / "plain-file").empty());
}

// A count above the size (10) or equal to it (3) returns everything sorted descending, 2 keeps the
// two newest, and both 0 and a negative count return nothing.
TEST(CrashReportsTests, NewestOrdersAndCuts) {
    std::vector<CrashReportFile> reports{report("Kestovar-10.ips", kTen),
                                         report("Kestovar-12.ips", kTen + 2h),
                                         report("Kestovar-11.ips", kTen + 1h)};
    std::vector<CrashReportFile> ordered{report("Kestovar-12.ips", kTen + 2h),
                                         report("Kestovar-11.ips", kTen + 1h),
                                         report("Kestovar-10.ips", kTen)};
    EXPECT_EQ(CrashReports::newest(reports, 10), ordered);
    EXPECT_EQ(CrashReports::newest(reports, 3), ordered);
    EXPECT_EQ(CrashReports::newest(reports, 2), (std::vector<CrashReportFile>{ordered[0], ordered[1]}));
    EXPECT_TRUE(CrashReports::newest(reports, 0).empty());
    EXPECT_TRUE(CrashReports::newest(reports, -1).empty());
    // Equal dates keep their order.
    std::vector<CrashReportFile> ties{report("Kestovar-a.ips", kTen), report("Kestovar-b.ips", kTen + 1h),
                                      report("Kestovar-c.ips", kTen)};
    // a and c share kTen. After b (kTen+1h) they stay a then c as given, so the ordering is
    // stable.
    EXPECT_EQ(CrashReports::newest(ties, 3), (std::vector<CrashReportFile>{ties[1], ties[0], ties[2]}));
}

// One table row. A `lastSeen` of nullopt means no time was remembered, which is what makes a run
// count as the first.
struct DecisionCase {
    const char* name;
    std::vector<CrashReportFile> reports;
    std::optional<TimePoint> lastSeen;
    PreviousRunCheck expected;
};

// Lets gtest print a failing row by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const DecisionCase& decision) {
    return out << decision.name;
}

class PreviousRunDecisionTests : public testing::TestWithParam<DecisionCase> {};

// The launch is a day after kTen and later than every report; kNoon serves as the remembered time
// in most rows.
const TimePoint kLaunch = kTen + 24h;
const TimePoint kNoon = kTen + 2h;

// Each row runs with the same launch time, so only the reports and `lastSeen` vary.
TEST_P(PreviousRunDecisionTests, Decides) {
    EXPECT_EQ(CrashReports::previousRun(GetParam().reports, GetParam().lastSeen, kLaunch),
              GetParam().expected);
}

// On a first run nothing is reported: the newest report's time is remembered, or the launch time
// if there are no reports. When a time was remembered, a report 43 ns newer (997 vs 954) is still
// not new, while one 2 µs newer is reported, so small read-back differences are tolerated. Of
// several newer reports only the newest is returned, and of two equally newest the first listed
// wins.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviousRunDecisionTests,
    testing::Values(
        DecisionCase{"firstRunWithoutReportsRemembersTheLaunch",
                     {},
                     std::nullopt,
                     PreviousRunCheck::firstRun(kLaunch)},
        DecisionCase{"firstRunWithOldReportsRemembersTheNewest",
                     {report("Kestovar-a.ips", kTen), report("Kestovar-b.ips", kNoon)},
                     std::nullopt,
                     PreviousRunCheck::firstRun(kNoon)},
        DecisionCase{
            "sameDateIsNotNew", {report("Kestovar-a.ips", kNoon)}, kNoon, PreviousRunCheck::nothingNew()},
        DecisionCase{"aDateReadBackSlightlyEarlierIsNotNew",
                     {report("Kestovar-a.ips", kNoon + 997ns)},
                     kNoon + 954ns,
                     PreviousRunCheck::nothingNew()},
        DecisionCase{"twoMicrosecondsLaterIsReported",
                     {report("Kestovar-a.ips", kNoon + 2us)},
                     kNoon,
                     PreviousRunCheck::crashed(report("Kestovar-a.ips", kNoon + 2us))},
        DecisionCase{"oneSecondLaterIsReported",
                     {report("Kestovar-a.ips", kTen), report("Kestovar-b.ips", kNoon + 1s)},
                     kNoon,
                     PreviousRunCheck::crashed(report("Kestovar-b.ips", kNoon + 1s))},
        DecisionCase{"noReportsAtAll", {}, kNoon, PreviousRunCheck::nothingNew()},
        DecisionCase{
            "olderReportsOnly", {report("Kestovar-a.ips", kTen)}, kNoon, PreviousRunCheck::nothingNew()},
        DecisionCase{"onlyTheNewestOfSeveralNewOnes",
                     {report("Kestovar-a.ips", kNoon + 1h), report("Kestovar-b.ips", kNoon + 3h),
                      report("Kestovar-c.ips", kNoon + 2h)},
                     kNoon,
                     PreviousRunCheck::crashed(report("Kestovar-b.ips", kNoon + 3h))},
        DecisionCase{"theFirstListedOfTwoNewestWins",
                     {report("Kestovar-a.ips", kTen), report("Kestovar-b.ips", kNoon + 1h),
                      report("Kestovar-c.ips", kNoon + 1h)},
                     kNoon,
                     PreviousRunCheck::crashed(report("Kestovar-b.ips", kNoon + 1h))}),
    [](const testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

// Round trip: the remembered time is taken from the `Crashed` outcome itself, then passed back at
// a later launch (15 s on), and the result is `nothingNew`.
TEST(CrashReportsTests, AReportedCrashIsNotReportedAgainOnceRemembered) {
    std::vector<CrashReportFile> reports{report("Kestovar-a.ips", kNoon + 1s)};
    PreviousRunCheck first = CrashReports::previousRun(reports, kNoon, kLaunch);
    ASSERT_TRUE(std::holds_alternative<PreviousRunCheck::Crashed>(first.outcome));
    // Safe to `get` because the line above asserted which alternative is held.
    TimePoint remembered = std::get<PreviousRunCheck::Crashed>(first.outcome).report.modified;
    EXPECT_EQ(CrashReports::previousRun(reports, remembered, kLaunch + 15s), PreviousRunCheck::nothingNew());
}

} // namespace
