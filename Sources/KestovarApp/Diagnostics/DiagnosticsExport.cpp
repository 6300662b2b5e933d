/*
 * Builds the diagnostics archive and shows the logs folder. writeArchive flushes the log, makes a
 * private folder under the temporary directory, stages logs, crash reports and the about text
 * there, zips it to the destination, then removes the folder and logs the outcome. startExport
 * runs that on the background runner and returns to the main thread through the scheduler to show
 * the folder or the warning. aboutFacts gathers the lines of "about.txt" from the services.
 */
#include "KestovarApp/Diagnostics/DiagnosticsExport.h"

#include "AccessibilityObservation/AccessibilityAuthorization.h"
#include "KestovarApp/Diagnostics/DiagnosticsDesktop.h"
#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarCore/AgentHookInstallation.h"
#include "KestovarCore/Clock.h"
#include "KestovarCore/Diagnostics/CrashReports.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLine.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/DiagnosticValue.h"
#include "KestovarCore/Localization.h"

#include <stdlib.h>

#include <system_error>

namespace Diagnostics {

namespace {

namespace fs = std::filesystem;

// A null installer counts as not connected, just like an installer that reports no hooks.
std::string connected(const AgentHookInstallation* hooks) {
    return hooks && hooks->isInstalled() ? "connected" : "not connected";
}

// A folder only this user can enter: the temporary folder is shared.
Result<fs::path> makeExportRoot(const fs::path& temporary) {
    // mkdtemp replaces the trailing XXXXXX in this buffer in place and creates the folder, so the
    // path is read back from pattern.
    std::string pattern = (temporary / (std::string(kExportFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        // The errno from mkdtemp goes into the error, with the pattern as the path.
        return ioError(pattern, errno, "mkdtemp");
    }
    return fs::path(pattern);
}

Result<std::int64_t> stageAndArchive(const fs::path& root, const fs::path& destination,
                                     const std::string& about, const DiagnosticsServices& services) {
    // The staging folder is named after the destination, inside the private root.
    const fs::path staging = root / DiagnosticsBundle::folderName(destination);
    const auto reports = CrashReports::list(services.reportsDirectory);
    auto staged = DiagnosticsBundle::stage(staging, services.logsDirectory, reports, about);
    if (!staged) {
        return staged;
    }
    // A zip failure turns the result into that error; on success the count of staged reports is
    // kept.
    if (auto archived = DiagnosticsBundle::archive(staging, destination, services.commands); !archived) {
        return archived.error();
    }
    return staged;
}

} // namespace

std::vector<DiagnosticsBundle::Fact> aboutFacts(const DiagnosticsServices& services) {
    const BuildInfo& build = services.build;
    return {
        {"generated", DiagnosticLine::timestamp(services.clock.now(), services.timeZone)},
        {"app version", build.versionText()},
        {"macOS", build.systemVersion},
        {"architecture", build.architecture},
        {"sdk", build.sdk.value_or("unknown")},
        {"built with FoundationModels", "no"}, // no on-device language model on this platform
        {"interface language", std::string(identifier(Localization::language()))},
        {"accessibility", services.accessibility.isTrusted() ? "granted" : "not granted"},
        {"Claude Code hooks", connected(services.claudeHooks)},
        {"Codex hooks", connected(services.codexHooks)},
        {"log file", services.logger.sink() ? "on" : "unavailable"},
    };
}

Result<std::int64_t> writeArchive(const fs::path& destination, const std::string& about,
                                  const DiagnosticsServices& services) {
    // Flushing first puts every line logged so far into the file before it is copied.
    if (auto sink = services.logger.sink()) {
        sink->flush(); // every line so far is in the file
    }
    // The lambda runs at once, so the private folder is removed whether staging and zipping worked
    // or not; when the folder could not be made there is nothing to remove.
    const Result<std::int64_t> written = [&]() -> Result<std::int64_t> {
        auto root = makeExportRoot(services.temporaryDirectory);
        if (!root) {
            return root.error();
        }
        auto result = stageAndArchive(*root, destination, about, services);
        std::error_code ignored;
        // A failure to remove the folder is ignored and does not change the result.
        fs::remove_all(*root, ignored);
        return result;
    }();
    if (written) {
        services.logger.log(DiagnosticLevel::info, DiagnosticCategory::ui, "diagnostics.export",
                            {{"reports", DiagnosticValue::count(*written)}, {"ok", "yes"}});
    } else {
        // The stored code is read as an errno value.
        const std::error_code code(written.error().code, std::generic_category());
        services.logger.log(DiagnosticLevel::error, DiagnosticCategory::ui, "diagnostics.export",
                            {{"ok", "no"}, {"error", DiagnosticValue::errorKind(code)}});
    }
    return written;
}

void startExport(fs::path destination, std::string about, DiagnosticsServices& services) {
    // destination and about are moved into the task; services is held by reference, so it must
    // outlive the background work.
    services.runInBackground([&services, destination = std::move(destination), about = std::move(about)] {
        const bool ok = writeArchive(destination, about, services).ok();
        // The desktop is main-thread only, so the outcome is posted back. The folder shown is the
        // archive's parent: "/home/u/diag.zip" gives "/home/u".
        services.scheduler.postToMain([&services, ok, folder = destination.parent_path()] {
            if (ok) {
                services.desktop.showFolder(folder);
            } else {
                services.desktop.showExportFailure();
            }
        });
    });
}

// A failure to create the folder is ignored; the folder is shown anyway.
void openLogsFolder(DiagnosticsServices& services) {
    services.logger.log(DiagnosticLevel::info, DiagnosticCategory::ui, "diagnostics.openFolder");
    std::error_code ignored;
    fs::create_directories(services.logsDirectory, ignored);
    services.desktop.showFolder(services.logsDirectory);
}

} // namespace Diagnostics
