/*
 * Tests the steps of building a diagnostics export and the helpers around them. defaultFileName
 * formats the local minute of a UTC time, and folderName strips the chosen archive's extension.
 * settingsLines and aboutText turn settings and facts into fixed lines that count or name choices
 * without revealing values the user typed. stage copies the about text, the current and rotated
 * logs and the newest crash reports into a staging folder, refusing links, fifos and core dumps.
 * archive then zips that folder from its parent so every entry sits under the folder's name, and
 * it replaces a regular file at the destination but never writes through anything else. Two
 * fixtures give each file-system test a fresh temporary root.
 */
#include "KestovarCore/Diagnostics/DiagnosticsBundle.h"

#include "BuiltInModules/LocalServices/Shell.h"
#include "BuiltInModules/LocalServices/ShellCommandRunner.h"
#include "KestovarCore/FakeCommandRunner.h"
#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/KestovarSettings.h"
#include "../TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
using DiagnosticsBundle::Fact;

// The expected settingsLines output for default KestovarSettings: sixteen lines, the last split
// across string literals. It is also reused, indented, as the settings block of aboutText.
const std::vector<std::string> kDefaultSettingsLines = {
    "visibility: followsFocus",
    "placementMode: automatic",
    "hoverBehavior: expands",
    "bubbleSize: medium",
    "hidesWhenActiveWindowIsFullScreen: off",
    "hidesWhenScreenIsLocked: on",
    "launchesAtLogin: off",
    "reducesMotion: off",
    "questionSound: none",
    "language: system",
    "usesAppleIntelligence: on",
    "verboseLogging: off",
    "displays remembered: 0, always visible: 0, widgets off per display: 0",
    "widgets off: none",
    "widgets with options set: 0",
    "notch: smartOrdering on, systemStrip on, restingTabs two, opensOn hover, restingStyle automatic, hidden "
    "0, "
    "custom tab order off",
};

// Splits on line feeds and expects the text to end with one; any trailing text without a line feed
// is reported as a failure and left out of the result.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text does not end with a line feed";
    return lines;
}

// Each case adds a fixed offset to the UTC time and keeps the local minute. 08:05:59 at +1h gives
// 0905 with the seconds dropped. 01:30 at -5h falls back a day to 2030. 18:20 at +5h45 crosses
// midnight on a leap day into the next month at 0005.
TEST(DiagnosticsBundleTests, DefaultFileNameIsTheLocalMinute) {
    struct Case {
        sys_seconds utc;
        seconds offset;
        const char* name;
    };
    const Case cases[] = {
        {sys_days{2025y / 3 / 7} + 8h + 5min + 59s, 1h, "Kestovar-diagnostics-2025-03-07-0905.zip"},
        {sys_days{2025y / 3 / 7} + 1h + 30min, -5h, "Kestovar-diagnostics-2025-03-06-2030.zip"},
        {sys_days{2025y / 12 / 31} + 23h + 59min + 59s, 0s, "Kestovar-diagnostics-2025-12-31-2359.zip"},
        {sys_days{2024y / 2 / 29} + 18h + 20min, 5h + 45min, "Kestovar-diagnostics-2024-03-01-0005.zip"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiagnosticsBundle::defaultFileName(c.utc, DiagnosticTimeZone::fixed(c.offset)), c.name);
    }
}

// Only the last extension is dropped, and a leading dash is kept. ".zip" counts as a dot-file with
// no extension, so it stays. A name that would be left as only dots, or a missing file name, gives
// the Kestovar-diagnostics fallback.
TEST(DiagnosticsBundleTests, FolderNameIsTheChosenNameWithoutItsExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ada/Kestovar-diagnostics-2025-03-07-0905.zip", "Kestovar-diagnostics-2025-03-07-0905"},
        {"/home/ada/for support.v2.zip", "for support.v2"},
        {"/home/ada/report", "report"},
        {"/home/ada/-r.zip", "-r"},
        {"/home/ada/.zip", ".zip"},
        {"/home/ada/..zip", "Kestovar-diagnostics"},
        {"/home/ada/...zip", "Kestovar-diagnostics"},
        {"/home/ada/", "Kestovar-diagnostics"},
    };
    for (const auto& [destination, folder] : cases) {
        EXPECT_EQ(DiagnosticsBundle::folderName(destination), folder) << destination;
    }
}

TEST(DiagnosticsBundleTests, DefaultSettingsGiveSixteenFixedLines) {
    EXPECT_EQ(DiagnosticsBundle::settingsLines(KestovarSettings{}), kDefaultSettingsLines);
}

// Every setting moves away from its default. The expected lines show only case names and counts:
// the pinned display id shows as just "pinned", and display and widget details shrink to totals.
TEST(DiagnosticsBundleTests, SettingsLinesCountAndNameWithoutRevealing) {
    KestovarSettings settings;
    settings.visibility = KestovarSettings::Visibility::pinned("DELL-U2720Q-4471");
    settings.placementMode = PlacementMode::floatingChip;
    settings.hoverBehavior = KestovarSettings::HoverBehavior::staysCompact;
    settings.bubbleSize = KestovarSettings::BubbleSize::large;
    settings.hidesWhenActiveWindowIsFullScreen = true;
    settings.hidesWhenScreenIsLocked = false;
    settings.launchesAtLogin = true;
    settings.reducesMotion = true;
    settings.questionSound = KestovarSettings::AlertSound::submarine;
    settings.language = AppLanguage::spanish;
    settings.usesAppleIntelligence = false;
    settings.verboseLogging = true;
    // Three displays are remembered and two are marked always; the per-display lists in the second
    // field sum to 2+1+0 = 3, matching "widgets off per display: 3".
    settings.displays["1"] = {"Office screen", {"cpu", "memory"}, DisplaySettings::Visibility::always};
    settings.displays["2"] = {"Laptop", {"cpu"}, DisplaySettings::Visibility::followsFocus};
    settings.displays["3"] = {"TV", {}, DisplaySettings::Visibility::always};
    // "a" and "b c" are off, and "b c" fails the name rules, so it shows as other. "a" and "zeta"
    // carry options, counted as 2, and their keys and values are never shown.
    settings.widgets["b c"] = {false, {}};
    settings.widgets["a"] = {false, {{"token", "s3cret"}}};
    settings.widgets["zeta"] = {true, {{"path", "/home/ada"}}};
    settings.widgets["on"] = {true, {}};
    settings.notch.smartOrdering = false;
    settings.notch.showsSystemStrip = false;
    settings.notch.restingTabs = NotchPreferences::RestingTabs::one;
    settings.notch.opensOn = NotchPreferences::NotchOpening::click;
    settings.notch.restingStyle = NotchPreferences::RestingStyle::strip;
    settings.notch.hiddenInNotch = {"cpu", "git"};
    settings.notch.tabOrder = {"agents"};

    const std::vector<std::string> lines = DiagnosticsBundle::settingsLines(settings);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "visibility: pinned",
                  "placementMode: floatingChip",
                  "hoverBehavior: staysCompact",
                  "bubbleSize: large",
                  "hidesWhenActiveWindowIsFullScreen: on",
                  "hidesWhenScreenIsLocked: off",
                  "launchesAtLogin: on",
                  "reducesMotion: on",
                  "questionSound: Submarine",
                  "language: spanish",
                  "usesAppleIntelligence: off",
                  "verboseLogging: on",
                  "displays remembered: 3, always visible: 2, widgets off per display: 3",
                  "widgets off: a, other",
                  "widgets with options set: 2",
                  "notch: smartOrdering off, systemStrip off, restingTabs one, opensOn click, restingStyle "
                  "strip, hidden 2, custom tab order on",
              }));
    std::string all;
    for (const auto& line : lines) {
        all += line + "\n";
    }
    // Checks that the display id, display names, option keys and values, path, the
    // space-containing widget name and the tab order entry are all absent from the joined output.
    for (const char* secret : {"DELL", "Office", "Laptop", "token", "s3cret", "/home/ada", "b c", "agents"}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    }
}

// Names are renamed before sorting: "a/b" and the 41-character name both become other, which sorts
// between mm and zz. Index 13 is the "widgets off" line.
TEST(DiagnosticsBundleTests, UnsafeWidgetNamesSortAfterRenaming) {
    KestovarSettings settings;
    settings.widgets["zz"] = {false, {}};
    settings.widgets["a/b"] = {false, {}};
    settings.widgets[std::string(41, 'x')] = {false, {}};
    settings.widgets["mm"] = {false, {}};
    EXPECT_EQ(DiagnosticsBundle::settingsLines(settings)[13], "widgets off: mm, other, other, zz");
}

// aboutText writes a title, a blank line, each fact as "label: value" in the given order, another
// blank line, then "settings:" followed by each settings line indented by two spaces.
TEST(DiagnosticsBundleTests, AboutTextLineByLine) {
    const std::vector<Fact> facts = {
        {"generated", "2025-03-07T09:05:00.000+01:00"},
        {"app version", "0.1.0 (dev)"},
        {"macOS", "6.1.0-13-amd64"},
        {"architecture", "x86_64"},
        {"sdk", "3.2"},
        {"built with FoundationModels", "no"},
        {"interface language", "en"},
        {"accessibility", "granted"},
        {"Claude Code hooks", "connected"},
        {"Codex hooks", "not connected"},
        {"log file", "on"},
    };
    const std::string text = DiagnosticsBundle::aboutText(facts, KestovarSettings{});
    std::vector<std::string> expected = {
        "Kestovar diagnostics",
        "",
        "generated: 2025-03-07T09:05:00.000+01:00",
        "app version: 0.1.0 (dev)",
        "macOS: 6.1.0-13-amd64",
        "architecture: x86_64",
        "sdk: 3.2",
        "built with FoundationModels: no",
        "interface language: en",
        "accessibility: granted",
        "Claude Code hooks: connected",
        "Codex hooks: not connected",
        "log file: on",
        "",
        "settings:",
    };
    for (const auto& line : kDefaultSettingsLines) {
        expected.push_back("  " + line);
    }
    EXPECT_EQ(linesOf(text), expected);
    // Title, blank line and eleven facts fill indices 0 to 12, so index 13 is the blank line
    // before the settings header.
    EXPECT_EQ(linesOf(text)[13], "");
}

// Each test gets a fresh root with a logs folder and a reports folder. The staging path's parent
// "export" is not created, so stage must create it.
class DiagnosticsBundleStageTests : public testing::Test {
protected:
    DiagnosticsBundleStageTests() {
        fs::create_directories(logs);
        fs::create_directories(reportsFolder);
    }

    // Writes a report with mode 0600 and returns it with a timestamp `age` before kNow, so a
    // larger age means an older report.
    CrashReportFile addReport(const std::string& name, seconds age,
                              const std::string& body = "{\"crash\":1}") {
        TemporaryFolder::put(reportsFolder / name, body, 0600);
        return {reportsFolder / name, kNow - age};
    }
    // Lists everything under folder, recursively, as sorted relative paths, so copied reports
    // appear as "DiagnosticReports/name" after the folder itself.
    std::vector<std::string> entries(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            names.push_back(fs::relative(entry.path(), folder).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static inline const sys_seconds kNow = sys_days{2025y / 3 / 7} + 9h;
    TemporaryFolder root;
    const fs::path logs = root / "logs";
    const fs::path reportsFolder = root / "reports";
    const fs::path staging = root / "export" / "Kestovar-diagnostics-2025-03-07-0905";
};

// With no reports, stage returns 0 and the staging folder holds a byte-for-byte copy of the
// current log and about.txt, which is written with mode 0600.
TEST_F(DiagnosticsBundleStageTests, NoReportsAndOnlyTheCurrentLog) {
    TemporaryFolder::put(logs / "kestovar.log", "line one\n", 0600);
    auto staged = DiagnosticsBundle::stage(staging, logs, {}, "about\n");
    ASSERT_TRUE(staged.ok()) << staged.error().message();
    EXPECT_EQ(*staged, 0);
    EXPECT_EQ(entries(staging), (std::vector<std::string>{"about.txt", "kestovar.log"}));
    EXPECT_EQ(TemporaryFolder::read(staging / "kestovar.log"), "line one\n");
    EXPECT_EQ(TemporaryFolder::read(staging / "about.txt"), "about\n");
    EXPECT_EQ(TemporaryFolder::mode(staging / "about.txt"), 0600u);
}

TEST_F(DiagnosticsBundleStageTests, MissingLogsAreNoFailure) {
    // Neither a missing logs folder nor a logs path that is itself the log file yields a log copy
    // or an error. Staging is cleared and the log rewritten each round so both rounds start alike.
    for (const fs::path& missing : {root / "no-logs", root / "logs" / "kestovar.log"}) {
        fs::remove_all(staging);
        fs::create_directories(logs);
        TemporaryFolder::put(logs / "kestovar.log", "x", 0600);
        auto staged = DiagnosticsBundle::stage(staging, missing, {}, "about\n");
        ASSERT_TRUE(staged.ok()) << missing << ": " << staged.error().message();
        EXPECT_EQ(entries(staging), std::vector<std::string>{"about.txt"});
    }
}

// Seven reports aged 0 to 6 hours are passed oldest first. stage picks by timestamp, not list
// order, copies the five newest (0 to 4), returns 5, and copies the 200,000-byte rotated log
// whole.
TEST_F(DiagnosticsBundleStageTests, TheFiveNewestReportsOfSeven) {
    TemporaryFolder::put(logs / "kestovar.log", "now\n", 0600);
    TemporaryFolder::put(logs / "kestovar.1.log", std::string(200'000, 'x'), 0600);
    std::vector<CrashReportFile> reports;
    for (int i = 0; i < 7; ++i) {
        reports.push_back(addReport("Kestovar-" + std::to_string(i) + ".ips", hours(i)));
    }
    std::reverse(reports.begin(), reports.end());
    auto staged = DiagnosticsBundle::stage(staging, logs, reports, "about\n");
    ASSERT_TRUE(staged.ok()) << staged.error().message();
    EXPECT_EQ(*staged, 5);
    EXPECT_EQ(entries(staging),
              (std::vector<std::string>{
                  "DiagnosticReports", "DiagnosticReports/Kestovar-0.ips", "DiagnosticReports/Kestovar-1.ips",
                  "DiagnosticReports/Kestovar-2.ips", "DiagnosticReports/Kestovar-3.ips",
                  "DiagnosticReports/Kestovar-4.ips", "about.txt", "kestovar.1.log", "kestovar.log"}));
    EXPECT_EQ(TemporaryFolder::read(staging / "kestovar.1.log"), std::string(200'000, 'x'));
    EXPECT_EQ(TemporaryFolder::read(staging / "DiagnosticReports/Kestovar-3.ips"), "{\"crash\":1}");
}

// The current log is a symlink to a file elsewhere and the rotated log is a fifo, so no log is
// copied. A fifo opened for reading would block with no writer, so opening one would hang this
// test.
TEST_F(DiagnosticsBundleStageTests, CoreDumpsLinksAndFifosAreNeverCopied) {
    const fs::path secret = root / "id_ed25519";
    TemporaryFolder::put(secret, "private key", 0600);
    fs::create_symlink(secret, logs / "kestovar.log");
    ASSERT_EQ(::mkfifo((logs / "kestovar.1.log").c_str(), 0600), 0);

    // The second to fourth entries name paths that become a symlink and a fifo only after this
    // list, or are never made; only Kestovar-real.ips is copied, so the count is 1 and the missing
    // one causes no error.
    std::vector<CrashReportFile> reports = {
        addReport("Kestovar-core.ips", 1s,
                  std::string("\x7f"
                              "ELF\x02\x01\x01",
                              7) +
                      std::string(100, '\0')),
        {reportsFolder / "Kestovar-link.ips", kNow - 2s},
        {reportsFolder / "Kestovar-fifo.ips", kNow - 3s},
        {reportsFolder / "Kestovar-gone.ips", kNow - 4s},
        addReport("Kestovar-real.ips", 5s),
    };
    fs::create_symlink(secret, reportsFolder / "Kestovar-link.ips");
    ASSERT_EQ(::mkfifo((reportsFolder / "Kestovar-fifo.ips").c_str(), 0600), 0);

    auto staged = DiagnosticsBundle::stage(staging, logs, reports, "about\n");
    ASSERT_TRUE(staged.ok()) << staged.error().message();
    EXPECT_EQ(*staged, 1);
    EXPECT_EQ(
        entries(staging),
        (std::vector<std::string>{"DiagnosticReports", "DiagnosticReports/Kestovar-real.ips", "about.txt"}));
}

// When the only report is skipped for its core-dump content, the count is 0 and no
// DiagnosticReports folder is made: that folder appears only once a report is copied.
TEST_F(DiagnosticsBundleStageTests, OnlyCoreDumpsLeaveNoReportsFolder) {
    std::vector<CrashReportFile> reports = {addReport("Kestovar-core.ips", 1s,
                                                      "\x7f"
                                                      "ELF")};
    auto staged = DiagnosticsBundle::stage(staging, logs, reports, "about\n");
    ASSERT_TRUE(staged.ok());
    EXPECT_EQ(*staged, 0);
    EXPECT_EQ(entries(staging), (std::vector<std::string>{"about.txt"}));
}

// A regular file where the staging folder's parent should go makes folder creation fail, reported
// with operation "mkdir".
TEST_F(DiagnosticsBundleStageTests, AStagingFolderThatCannotBeMadeFails) {
    TemporaryFolder::put(root / "export", "a file in the way", 0600);
    auto staged = DiagnosticsBundle::stage(staging, logs, {}, "about\n");
    ASSERT_FALSE(staged.ok());
    EXPECT_EQ(staged.error().operation, "mkdir");
}

TEST_F(DiagnosticsBundleStageTests, AnUnreadableLogFails) {
    // Root ignores mode 0000, so the open would succeed and the test would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TemporaryFolder::put(logs / "kestovar.log", "x", 0000);
    auto staged = DiagnosticsBundle::stage(staging, logs, {}, "about\n");
    ASSERT_FALSE(staged.ok());
    // The error carries the log path, EACCES and "open": an unreadable log stops the whole stage,
    // unlike a missing one, which is skipped.
    EXPECT_EQ(staged.error(), ioError(logs / "kestovar.log", EACCES, "open"));
}

// Stages a folder named "for support", with a space, holding about text, a log and one report, and
// makes the destination folder. zip runs the real tool through a ShellCommandRunner.
class DiagnosticsBundleArchiveTests : public testing::Test {
protected:
    DiagnosticsBundleArchiveTests() {
        fs::create_directories(staging / "DiagnosticReports");
        TemporaryFolder::put(staging / "about.txt", "about\n", 0600);
        TemporaryFolder::put(staging / "kestovar.log", "log\n", 0600);
        TemporaryFolder::put(staging / "DiagnosticReports" / "Kestovar-a.ips", "{}", 0600);
        fs::create_directories(destinationFolder);
    }

    // What `unzip -Z1` lists, one entry a line.
    static std::vector<std::string> zipEntries(const fs::path& archive) {
        auto listed = Shell::run("/usr/bin/unzip", {"-Z1", archive.string()}, 30);
        EXPECT_TRUE(listed.ok());
        if (!listed.ok()) {
            return {};
        }
        EXPECT_EQ(listed->status, 0) << listed->errorOutput;
        std::vector<std::string> names = GraphemeText::splitLines(listed->output);
        // Drops empty lines, such as the one left by the final line feed, then sorts, since the
        // listing order is not what the tests compare.
        names.erase(std::remove(names.begin(), names.end(), ""), names.end());
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder root;
    const fs::path staging = root / "kestovar-export-1" / "for support";
    const fs::path destinationFolder = root / "Documents";
    const fs::path destination = destinationFolder / "for support.zip";
    ShellCommandRunner zip;
};

// zip runs from the staging folder's parent with a relative name, so every entry starts with "for
// support/" and the temporary path above it never appears.
TEST_F(DiagnosticsBundleArchiveTests, EntriesAllLieUnderTheStagingFolderName) {
    auto archived = DiagnosticsBundle::archive(staging, destination, zip);
    ASSERT_TRUE(archived.ok()) << archived.error().message();
    EXPECT_EQ(zipEntries(destination),
              (std::vector<std::string>{"for support/", "for support/DiagnosticReports/",
                                        "for support/DiagnosticReports/Kestovar-a.ips",
                                        "for support/about.txt", "for support/kestovar.log"}));
}

// zip updates an existing archive in place, so archive must remove the old file first; otherwise
// stale.txt would remain alongside the five new entries.
TEST_F(DiagnosticsBundleArchiveTests, AnExistingArchiveIsReplacedNotAddedTo) {
    const fs::path old = root / "old" / "for support";
    fs::create_directories(old);
    TemporaryFolder::put(old / "stale.txt", "stale", 0600);
    ASSERT_TRUE(DiagnosticsBundle::archive(old, destination, zip).ok());
    ASSERT_EQ(zipEntries(destination), (std::vector<std::string>{"for support/", "for support/stale.txt"}));

    ASSERT_TRUE(DiagnosticsBundle::archive(staging, destination, zip).ok());
    const auto names = zipEntries(destination);
    EXPECT_EQ(std::count(names.begin(), names.end(), "for support/stale.txt"), 0);
    EXPECT_EQ(names.size(), 5u);
}

// Because archive passes "--" before the folder name, a name that starts with a dash is read as a
// path, and the archive holds "-T/" and its file.
TEST_F(DiagnosticsBundleArchiveTests, AFolderNameLikeAnOptionStaysAName) {
    const fs::path dashed = root / "kestovar-export-2" / "-T";
    fs::create_directories(dashed);
    TemporaryFolder::put(dashed / "about.txt", "about\n", 0600);
    ASSERT_TRUE(DiagnosticsBundle::archive(dashed, destinationFolder / "-T.zip", zip).ok());
    EXPECT_EQ(zipEntries(destinationFolder / "-T.zip"), (std::vector<std::string>{"-T/", "-T/about.txt"}));
}

// The fake runner writes the destination itself because archive checks that the archive exists
// after the tool exits. The recorded command shows the destination as an absolute path, then "--"
// and the relative folder name, run from the staging folder's parent.
TEST_F(DiagnosticsBundleArchiveTests, TheToolRunsFromTheStagingFoldersParent) {
    FakeCommandRunner runner([&](const CommandRunner::Command&) {
        TemporaryFolder::put(destination, "zip", 0600);
        return Result<int>(0);
    });
    ASSERT_TRUE(DiagnosticsBundle::archive(staging, destination, runner).ok());
    ASSERT_EQ(runner.commands().size(), 1u);
    const CommandRunner::Command command = runner.commands()[0];
    EXPECT_EQ(command.executable, "/usr/bin/zip");
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"-q", "-r", "-X", destination.string(), "--", "for support"}));
    EXPECT_EQ(command.workingDirectory, root / "kestovar-export-1");
}

// archive checks the destination's parent with stat before launching anything and reports ENOENT.
// With the real runner it fails too, and it never creates the missing folder.
TEST_F(DiagnosticsBundleArchiveTests, ADestinationInAMissingFolderFailsBeforeTheTool) {
    FakeCommandRunner runner;
    auto archived = DiagnosticsBundle::archive(staging, root / "missing" / "x.zip", runner);
    ASSERT_FALSE(archived.ok());
    EXPECT_EQ(archived.error(), ioError(root / "missing", ENOENT, "stat"));
    EXPECT_TRUE(runner.commands().empty());

    auto real = DiagnosticsBundle::archive(staging, root / "missing" / "x.zip", zip);
    ASSERT_FALSE(real.ok());
    EXPECT_FALSE(fs::exists(root / "missing"));
}

// Before running the tool, archive removes what is at the destination only if it is a regular
// file. A directory gives EISDIR and keeps its contents; a symlink gives EEXIST and its target
// keeps its bytes. In both cases the runner is never called.
TEST_F(DiagnosticsBundleArchiveTests, OnlyARegularFileAtTheDestinationIsRemoved) {
    FakeCommandRunner runner;
    fs::create_directories(destination / "keep");
    auto intoFolder = DiagnosticsBundle::archive(staging, destination, runner);
    ASSERT_FALSE(intoFolder.ok());
    EXPECT_EQ(intoFolder.error(), ioError(destination, EISDIR, "remove"));
    EXPECT_TRUE(fs::is_directory(destination / "keep"));
    // Cleared so that the next case finds a symlink at the destination instead.
    fs::remove_all(destination);

    const fs::path precious = root / "precious.zip";
    TemporaryFolder::put(precious, "keep me", 0600);
    fs::create_symlink(precious, destination);
    auto throughLink = DiagnosticsBundle::archive(staging, destination, runner);
    ASSERT_FALSE(throughLink.ok());
    EXPECT_EQ(throughLink.error(), ioError(destination, EEXIST, "remove"));
    EXPECT_EQ(TemporaryFolder::read(precious), "keep me");
    EXPECT_TRUE(runner.commands().empty());
}

// A non-zero exit maps to EIO, and a zero exit that leaves no archive maps to ENOENT, both with
// operation "zip" on the destination; a launch failure comes back unchanged.
TEST_F(DiagnosticsBundleArchiveTests, FailuresOfTheToolAreErrors) {
    FakeCommandRunner failing([](const CommandRunner::Command&) { return Result<int>(12); });
    EXPECT_EQ(DiagnosticsBundle::archive(staging, destination, failing).error(),
              ioError(destination, EIO, "zip"));

    FakeCommandRunner silent; // exits 0 and writes nothing
    EXPECT_EQ(DiagnosticsBundle::archive(staging, destination, silent).error(),
              ioError(destination, ENOENT, "zip"));

    FakeCommandRunner unstartable(
        [](const CommandRunner::Command& c) { return Result<int>(ioError(c.executable, ENOENT, "launch")); });
    EXPECT_EQ(DiagnosticsBundle::archive(staging, destination, unstartable).error(),
              ioError("/usr/bin/zip", ENOENT, "launch"));
}

} // namespace
