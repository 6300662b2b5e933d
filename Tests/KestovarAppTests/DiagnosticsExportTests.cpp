/*
 * Tests the diagnostics export against real files in a temporary folder, a manual clock and a
 * fixed one-hour time zone. Fakes stand in for accessibility, the two hook installations and the
 * desktop, and the real zip runner is used unless a test swaps in a fake one. Work passed to the
 * services runs at once on the calling thread. Results that go back to the desktop wait until
 * clock.runDue(), so each test checks the state both before and after that call. Archives are
 * checked with the system unzip tool. A subclass adds a QApplication for the save dialog and the
 * alert.
 */
#include "KestovarApp/Diagnostics/DiagnosticsExport.h"

#include "AccessibilityObservation/FakeAccessibilityAuthorization.h"
#include "BuiltInModules/LocalServices/Shell.h"
#include "BuiltInModules/LocalServices/ShellCommandRunner.h"
#include "KestovarApp/Diagnostics/DiagnosticsDesktop.h"
#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/FakeAgentHookInstallation.h"
#include "KestovarCore/FakeCommandRunner.h"
#include "KestovarCore/GraphemeText.h"
#include "KestovarCore/KestovarSettings.h"
#include "KestovarCore/Localization.h"
#include "KestovarCore/ManualClock.h"
#include "../KestovarCoreTests/TemporaryFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::EndsWith;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Records calls instead of opening a folder or an alert, so tests can count them.
class RecordingDesktop final : public DiagnosticsDesktop {
public:
    void showFolder(const fs::path& folder) override { shownFolders.push_back(folder); }
    void showExportFailure() override { ++failuresShown; }

    std::vector<fs::path> shownFolders;
    int failuresShown = 0;
};

// Read through the fixed one-hour zone, this 08:05 becomes the 09:05 seen in the "generated" fact
// and in the 0905 of the default archive name.
const sys_seconds kNow = sys_days{2025y / 3 / 7} + 8h + 5min;

class DiagnosticsExportTests : public testing::Test {
protected:
    // The logs folder is left uncreated: one test expects opening it to create it, another creates
    // it by hand.
    DiagnosticsExportTests() {
        fs::create_directories(temporary);
        fs::create_directories(reports);
        fs::create_directories(documents);
    }

    // The manual clock fills two slots, and the executor lambda runs work inline. The build has a
    // version but no second field, which the facts render as "0.1.0 (dev)".
    DiagnosticsServices services(CommandRunner& commands) {
        return DiagnosticsServices{
            logger,
            clock,
            DiagnosticTimeZone::fixed(1h),
            accessibility,
            &claudeHooks,
            &codexHooks,
            commands,
            clock,
            desktop,
            [](DiagnosticsServices::Work work) { work(); },
            BuildInfo{"0.1.0", std::nullopt, "6.1.0-13-amd64", "x86_64", "3.2"},
            logs,
            reports,
            temporary,
        };
    }

    // Once the sink is attached, the "log file" fact reads "on" and the export can flush recent
    // lines into the archived log.
    std::shared_ptr<DiagnosticFileSink> attachSink() {
        auto sink = DiagnosticFileSink::open(logs, 1'000'000, 2000,
                                             std::make_shared<SerialQueue>("test.sink"), nullptr);
        logger.attach(sink);
        return sink;
    }
    // Writes a 0600 report and backdates its modification time to kNow minus `age`.
    void addReport(const std::string& name, seconds age) {
        TemporaryFolder::put(reports / name, "{\"crash\":1}", 0600);
        TemporaryFolder::setModified(reports / name, kNow - age);
    }
    // Returns "" when nothing has been logged, so EndsWith checks fail instead of crashing.
    std::string lastLine() const {
        const auto lines = logger.recentLines();
        return lines.empty() ? "" : lines.back();
    }
    // Tests expect this list to be empty, meaning the export removed its staging folder.
    std::vector<std::string> leftInTemporary() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // On a tool failure this records a test failure and returns an empty outcome, so later
    // comparisons fail cleanly.
    static Shell::Outcome unzip(std::vector<std::string> arguments) {
        auto outcome = Shell::run("/usr/bin/unzip", std::move(arguments), 30);
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? *outcome : Shell::Outcome{};
    }

    TemporaryFolder root;
    const fs::path logs = root / "state" / "logs";
    const fs::path reports = root / "state" / "DiagnosticReports";
    const fs::path temporary = root / "tmp";
    const fs::path documents = root / "Documents";
    const fs::path destination = documents / "Kestovar-diagnostics-2025-03-07-0905.zip";
    ManualClock clock{kNow};
    DiagnosticLogger logger{nullptr, DiagnosticTimeZone::fixed(1h), clock};
    FakeAccessibilityAuthorization accessibility{true};
    FakeAgentHookInstallation claudeHooks{true};
    FakeAgentHookInstallation codexHooks{false};
    RecordingDesktop desktop;
    // The real runner, which actually produces the zip file.
    ShellCommandRunner zip;
};

// The language is switched only around the call and then reset, so later tests keep the default.
// The language fact becomes a locale code while the fact names stay fixed, and with no sink the
// log file is "unavailable".
TEST_F(DiagnosticsExportTests, AboutFactsInTheirOrder) {
    Localization::use(AppLanguage::portuguese);
    auto facts = Diagnostics::aboutFacts(services(zip));
    Localization::use(std::nullopt);
    EXPECT_EQ(facts, (std::vector<DiagnosticsBundle::Fact>{
                         {"generated", "2025-03-07T09:05:00.000+01:00"},
                         {"app version", "0.1.0 (dev)"},
                         {"macOS", "6.1.0-13-amd64"},
                         {"architecture", "x86_64"},
                         {"sdk", "3.2"},
                         {"built with FoundationModels", "no"},
                         {"interface language", "pt-BR"},
                         {"accessibility", "granted"},
                         {"Claude Code hooks", "connected"},
                         {"Codex hooks", "not connected"},
                         {"log file", "unavailable"},
                     }));
}

// Each flipped source shows up at a fixed index, 11 facts in all. A missing version renders as
// "dev (dev)" and a missing sdk as "unknown".
TEST_F(DiagnosticsExportTests, AboutFactsFollowTheirSources) {
    accessibility.setTrusted(false);
    claudeHooks.setInstalled(false);
    codexHooks.setInstalled(true);
    auto sink = attachSink();
    ASSERT_TRUE(sink);
    DiagnosticsServices bare = services(zip);
    // aboutFacts reads this copy's build, not the fixture's.
    bare.build = BuildInfo{std::nullopt, std::nullopt, "6.1.0", "aarch64", std::nullopt};
    const auto facts = Diagnostics::aboutFacts(bare);
    ASSERT_EQ(facts.size(), 11u);
    EXPECT_EQ(facts[1].value, "dev (dev)");
    EXPECT_EQ(facts[4].value, "unknown");
    EXPECT_EQ(facts[7].value, "not granted");
    EXPECT_EQ(facts[8].value, "not connected");
    EXPECT_EQ(facts[9].value, "connected");
    EXPECT_EQ(facts[10].value, "on");

    // A null installer reads the same as an uninstalled one.
    bare.claudeHooks = nullptr; // no installer yet
    EXPECT_EQ(Diagnostics::aboutFacts(bare)[8].value, "not connected");
}

// The newest report, aged 0s, is still left out because its name lacks the two prefixes, so the
// log says reports=2.
TEST_F(DiagnosticsExportTests, ASuccessfulExportCarriesEverythingAndShowsTheArchivesFolder) {
    auto sink = attachSink();
    ASSERT_TRUE(sink);
    logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "just.before.export");
    addReport("Kestovar-a.ips", 1h);
    addReport("KestovarApp-b.ips", 2h);
    addReport("Other-c.ips", 0s);

    DiagnosticsServices export_ = services(zip);
    Diagnostics::startExport(destination, "about\n", export_);
    // The export has already run inline; only the desktop call waits for runDue.
    EXPECT_TRUE(desktop.shownFolders.empty()); // shown from the main thread
    clock.runDue();

    EXPECT_EQ(desktop.shownFolders, std::vector<fs::path>{documents});
    EXPECT_EQ(desktop.failuresShown, 0);
    EXPECT_THAT(lastLine(), EndsWith(" ui info diagnostics.export reports=2 ok=yes"));
    EXPECT_TRUE(leftInTemporary().empty());

    // unzip -Z1 lists one name per line. Blank lines are dropped and the list is sorted, so the
    // archive's own order does not matter.
    std::vector<std::string> entries = GraphemeText::splitLines(unzip({"-Z1", destination.string()}).output);
    entries.erase(std::remove(entries.begin(), entries.end(), ""), entries.end());
    std::sort(entries.begin(), entries.end());
    const std::string top = "Kestovar-diagnostics-2025-03-07-0905/";
    EXPECT_EQ(entries, (std::vector<std::string>{top, top + "DiagnosticReports/",
                                                 top + "DiagnosticReports/Kestovar-a.ips",
                                                 top + "DiagnosticReports/KestovarApp-b.ips",
                                                 top + "about.txt", top + "kestovar.log"}));
    // The line logged just before is in the archived log: the sink was flushed.
    EXPECT_THAT(unzip({"-p", destination.string(), top + "kestovar.log"}).output,
                HasSubstr("just.before.export"));
}

// With no sink attached, the log file already on disk is copied as it is. The result counts the
// reports, here 0.
TEST_F(DiagnosticsExportTests, WithoutASinkTheLogFilesAreStillCarried) {
    fs::create_directories(logs);
    TemporaryFolder::put(logs / "kestovar.log", "from an earlier run\n", 0600);
    auto written = Diagnostics::writeArchive(destination, "about\n", services(zip));
    ASSERT_TRUE(written.ok()) << written.error().message();
    EXPECT_EQ(*written, 0);
    EXPECT_EQ(unzip({"-p", destination.string(), "Kestovar-diagnostics-2025-03-07-0905/kestovar.log"}).output,
              "from an earlier run\n");
}

// The fake runner captures the staging folder and its mode while the command runs. It also writes
// the destination, so the export finds an archive.
TEST_F(DiagnosticsExportTests, StagingHappensInAPrivateFolder) {
    fs::path seen;
    mode_t mode = 0;
    FakeCommandRunner runner([&](const CommandRunner::Command& command) {
        seen = command.workingDirectory;
        mode = TemporaryFolder::mode(seen);
        TemporaryFolder::put(destination, "zip", 0600);
        return Result<int>(0);
    });
    ASSERT_TRUE(Diagnostics::writeArchive(destination, "about\n", services(runner)).ok());
    EXPECT_EQ(seen.parent_path(), temporary);
    EXPECT_TRUE(seen.filename().string().starts_with("kestovar-export-")) << seen;
    // The folder is 0700 during the run and gone afterwards.
    EXPECT_EQ(mode, 0700u);
    EXPECT_FALSE(fs::exists(seen));
}

// A nonzero exit from the tool shows the failure alert once, shows no folder and leaves no staging
// folder behind.
TEST_F(DiagnosticsExportTests, AFailingToolShowsTheWarningAndCleansUp) {
    FakeCommandRunner failing([](const CommandRunner::Command&) { return Result<int>(15); });
    DiagnosticsServices export_ = services(failing);
    Diagnostics::startExport(destination, "about\n", export_);
    clock.runDue();

    EXPECT_EQ(desktop.failuresShown, 1);
    EXPECT_TRUE(desktop.shownFolders.empty());
    EXPECT_THAT(lastLine(), EndsWith(" ui error diagnostics.export ok=no error=generic#5"));
    EXPECT_TRUE(leftInTemporary().empty());
}

// The missing parent is reported as a failed stat with ENOENT and is not created. The staging area
// is still cleaned up.
TEST_F(DiagnosticsExportTests, ADestinationInAMissingFolderFailsCleanly) {
    const fs::path nowhere = root / "gone" / "x.zip";
    auto written = Diagnostics::writeArchive(nowhere, "about\n", services(zip));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), ioError(root / "gone", ENOENT, "stat"));
    EXPECT_FALSE(fs::exists(root / "gone"));
    EXPECT_THAT(lastLine(), EndsWith(" ui error diagnostics.export ok=no error=generic#2"));
    EXPECT_TRUE(leftInTemporary().empty());
}

// With the temporary folder gone, mkdtemp fails before the runner gets any command, so no archive
// appears.
TEST_F(DiagnosticsExportTests, WithoutAPrivateFolderNothingIsWritten) {
    fs::remove_all(temporary);
    FakeCommandRunner runner;
    auto written = Diagnostics::writeArchive(destination, "about\n", services(runner));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().operation, "mkdtemp");
    EXPECT_TRUE(runner.commands().empty());
    EXPECT_FALSE(fs::exists(destination));
}

TEST_F(DiagnosticsExportTests, OpeningTheLogsFolderMakesIt) {
    DiagnosticsServices open = services(zip);
    Diagnostics::openLogsFolder(open);
    EXPECT_TRUE(fs::is_directory(logs));
    EXPECT_EQ(desktop.shownFolders, std::vector<fs::path>{logs});
    EXPECT_THAT(lastLine(), EndsWith(" ui info diagnostics.openFolder"));
}

// The argc/argv members are declared before m_app, so they are built first and outlive the
// QApplication that holds onto them.
class DiagnosticsDialogTests : public DiagnosticsExportTests {
protected:
    int m_argc = 1;
    // "DiagnosticsTest" is 15 characters plus the terminating NUL, which fills all 16 bytes.
    char m_name[16] = "DiagnosticsTest";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_app{m_argc, m_argv};
};

TEST_F(DiagnosticsDialogTests, TheSaveDialogOffersOnlyZipArchivesUnderTheDefaultName) {
    std::unique_ptr<QFileDialog> dialog(Diagnostics::makeSaveDialog(nullptr, services(zip)));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("*.zip")});
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("zip"));
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_TRUE(
        dialog->selectedFiles().front().endsWith(QStringLiteral("/Kestovar-diagnostics-2025-03-07-0905.zip")))
        << dialog->selectedFiles().front().toStdString();
}

// Rejecting the dialog must run no command, log nothing and show nothing, even after runDue.
TEST_F(DiagnosticsDialogTests, ACancelledDialogDoesNothing) {
    FakeCommandRunner runner;
    DiagnosticsServices export_ = services(runner);
    QWidget window;
    Diagnostics::exportDiagnostics(&window, KestovarSettings{}, export_);
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    clock.runDue();
    EXPECT_TRUE(runner.commands().empty());
    EXPECT_TRUE(logger.recentLines().empty());
    EXPECT_TRUE(desktop.shownFolders.empty());
}

// The settings given to this call are what end up in about.txt. The name is chosen without an
// extension; the dialog adds ".zip", and the top folder inside the archive takes the bare name.
TEST_F(DiagnosticsDialogTests, AChosenFileIsExportedWithTheSettingsOfTheCall) {
    KestovarSettings settings;
    settings.language = AppLanguage::spanish;
    DiagnosticsServices export_ = services(zip);
    QWidget window;
    Diagnostics::exportDiagnostics(&window, settings, export_);
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString((documents / "for support").string()));
    // QFileDialog makes accept protected; calling it through the public QDialog base still reaches
    // the file dialog's override by virtual dispatch.
    static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    clock.runDue();

    const fs::path archive = documents / "for support.zip"; // the dialog's default suffix
    EXPECT_EQ(desktop.shownFolders, std::vector<fs::path>{documents});
    const std::string about = unzip({"-p", archive.string(), "for support/about.txt"}).output;
    EXPECT_THAT(about, HasSubstr("\n  language: spanish\n"));
    EXPECT_THAT(about, HasSubstr("\ngenerated: 2025-03-07T09:05:00.000+01:00\n"));
}

// The texts are checked in the default language.
TEST_F(DiagnosticsDialogTests, TheFailureAlertIsAWarningWithOneButton) {
    std::unique_ptr<QMessageBox> alert(Diagnostics::makeExportFailureAlert(nullptr));
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert->text(), QStringLiteral("Could not export diagnostics"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Open the logs folder and send the files by hand."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text(), QStringLiteral("OK"));
}

} // namespace
