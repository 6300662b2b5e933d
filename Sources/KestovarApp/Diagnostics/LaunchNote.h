#pragma once

#include "KestovarCore/Diagnostics/DiagnosticField.h"

#include <chrono>
#include <filesystem>

class DiagnosticLogger;
class UserDefaults;
struct BuildInfo;
struct DiagnosticsServices;

// The launch line and the check whether the previous run crashed.
namespace Diagnostics {

// A report the system writes shortly after launch is still found by the second check.
constexpr std::chrono::seconds kSecondCheckDelay{15};

// Applies the previous-run decision: remembers the newest report's date under
// "diagnostics.lastSeenCrashReport" and logs a report not seen before, once.
// Never reports a failure. Off the main thread.
void checkPreviousRun(std::chrono::system_clock::time_point launchedAt, UserDefaults& defaults,
                      const std::filesystem::path& reportsDirectory, DiagnosticLogger& logger);

// The fields of the "launch" line.
DiagnosticFields launchFields(const BuildInfo& build, bool verbose, bool hasLogFile);

// Sets verbose logging, writes the "launch" line and checks the previous run
// in the background now and again kSecondCheckDelay later, one check after
// the other. Returns at once; main thread.
void noteLaunch(bool verbose, DiagnosticsServices& services, UserDefaults& defaults);

} // namespace Diagnostics
