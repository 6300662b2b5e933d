#pragma once

#include "KestovarCore/Diagnostics/CrashReportFile.h"
#include "KestovarCore/Diagnostics/PreviousRunCheck.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class XdgPaths;

// Finds the program's own crash reports and decides at launch whether one
// appeared that was not reported yet. Stateless; any thread.
namespace CrashReports {

using TimePoint = std::chrono::system_clock::time_point;

// The user-defaults key holding the date of the newest report accounted for.
constexpr std::string_view kLastSeenDefaultsKey = "diagnostics.lastSeenCrashReport";

// $XDG_STATE_HOME/kestovar/DiagnosticReports
std::filesystem::path defaultDirectory(const XdgPaths& paths);

// "Kestovar-…ips" or "KestovarApp-…ips", case-sensitive.
bool isKestovarReport(std::string_view fileName);

// The program's reports in `directory`, newest first (equal dates keep the
// listing's order). A missing or unreadable folder gives an empty list;
// hidden files and reports whose date cannot be read are left out.
std::vector<CrashReportFile> list(const std::filesystem::path& directory);

// Newest first, at most `limit` (none for a negative limit).
std::vector<CrashReportFile> newest(std::vector<CrashReportFile> reports, std::int64_t limit);

// A remembered date comes back from the user defaults as a double, off by up
// to a few tenths of a microsecond; a report is newer only beyond this.
constexpr std::chrono::microseconds kRememberedDatePrecision{1};

// Only the single newest report is ever reported; reports present on a first
// run never are.
PreviousRunCheck previousRun(const std::vector<CrashReportFile>& reports, std::optional<TimePoint> lastSeen,
                             TimePoint launchedAt);

} // namespace CrashReports
