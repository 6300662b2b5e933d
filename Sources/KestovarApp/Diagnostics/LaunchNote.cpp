/*
 * Writes the launch line and checks whether the previous run crashed. noteLaunch sets verbosity,
 * logs the launch fields, then runs checkPreviousRun on the background runner now and again after
 * kSecondCheckDelay. Each check stores the newest crash report's date in the defaults, so a report
 * seen by the first check is not logged again by the second.
 */
#include "KestovarApp/Diagnostics/LaunchNote.h"

#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarCore/Clock.h"
#include "KestovarCore/Diagnostics/CrashReports.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Preferences/UserDefaults.h"

#include <variant>

namespace Diagnostics {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// Merges several lambdas into one callable so std::visit can choose by the outcome's type.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};

void checkInBackground(DiagnosticsServices& services, UserDefaults& defaults, TimePoint launchedAt) {
    checkPreviousRun(launchedAt, defaults, services.reportsDirectory, services.logger);
}

} // namespace

// The stored date under the last-seen key is compared with the listed reports and the launch time
// by CrashReports::previousRun; this function only applies its decision.
void checkPreviousRun(TimePoint launchedAt, UserDefaults& defaults,
                      const std::filesystem::path& reportsDirectory, DiagnosticLogger& logger) {
    const std::string key(CrashReports::kLastSeenDefaultsKey);
    const PreviousRunCheck check =
        CrashReports::previousRun(CrashReports::list(reportsDirectory), defaults.date(key), launchedAt);
    // FirstRun stores its date without logging; Crashed logs the report and stores its modified
    // time, so the same report is not logged twice; NothingNew leaves the defaults unchanged.
    std::visit(Overloaded{
                   [&](const PreviousRunCheck::FirstRun& first) { defaults.set(key, first.markSeen); },
                   [&](const PreviousRunCheck::Crashed& crashed) {
                       logger.log(DiagnosticLevel::error, DiagnosticCategory::crash, "previous.run.crashed",
                                  {{"report", DiagnosticValue::name(crashed.report.name())}});
                       defaults.set(key, crashed.report.modified);
                   },
                   [](const PreviousRunCheck::NothingNew&) {},
               },
               check.outcome);
}

// A missing version or build number is logged as "dev", as in versionText.
DiagnosticFields launchFields(const BuildInfo& build, bool verbose, bool hasLogFile) {
    return {
        {"version", DiagnosticValue::name(build.version.value_or("dev"))},
        {"build", DiagnosticValue::name(build.build.value_or("dev"))},
        {"macos", DiagnosticValue::name(build.systemVersion)},
        {"sdk", DiagnosticValue::name(build.sdk)},
        {"verbose", DiagnosticValue::boolean(verbose)},
        {"file", DiagnosticValue::boolean(hasLogFile)},
    };
}

void noteLaunch(bool verbose, DiagnosticsServices& services, UserDefaults& defaults) {
    services.logger.setVerbose(verbose);
    services.logger.log(DiagnosticLevel::info, DiagnosticCategory::app, "launch",
                        launchFields(services.build, verbose, services.logger.sink() != nullptr));
    // Taken once and copied into both checks, so both compare against the same launch time.
    const TimePoint launchedAt = services.clock.now();
    services.runInBackground([&services, &defaults, launchedAt] {
        checkInBackground(services, defaults, launchedAt);
        // The delay starts only after the first check ends, and the second check hops back to the
        // background runner, so the two never overlap.
        services.scheduler.runAfter(kSecondCheckDelay, [&services, &defaults, launchedAt] {
            services.runInBackground(
                [&services, &defaults, launchedAt] { checkInBackground(services, defaults, launchedAt); });
        });
    });
}

} // namespace Diagnostics
