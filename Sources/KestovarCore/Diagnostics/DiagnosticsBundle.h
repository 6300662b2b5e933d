#pragma once

#include "KestovarCore/Diagnostics/CrashReportFile.h"
#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"
#include "KestovarCore/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CommandRunner;
struct KestovarSettings;

// The archive a user sends with a problem report: the two log files, the
// newest crash reports and "about.txt", zipped under one top-level folder.
// Stateless; any thread.
namespace DiagnosticsBundle {

using TimePoint = std::chrono::system_clock::time_point;

constexpr std::int64_t kReportLimit = 5;
constexpr std::string_view kReportsFolderName = "DiagnosticReports";
constexpr std::string_view kAboutFileName = "about.txt";
// Used when the chosen archive name leaves no usable folder name.
constexpr std::string_view kFallbackFolderName = "Kestovar-diagnostics";
constexpr std::string_view kZipTool = "/usr/bin/zip";
constexpr double kZipTimeout = 300; // seconds

struct Fact {
    std::string key;
    std::string value;

    bool operator==(const Fact&) const = default;
};

// "Kestovar-diagnostics-2025-03-07-0905.zip" for that minute in `zone`.
std::string defaultFileName(TimePoint date, const DiagnosticTimeZone& zone);

// The chosen archive's file name without its extension, which names the
// archive's top-level folder; kFallbackFolderName for "", "." and "..".
std::string folderName(const std::filesystem::path& destination);

// Creates `stagingFolder` and fills it with copies of the log files that
// exist, the newest crash reports (at most kReportLimit, in
// "DiagnosticReports") and `about`. Only regular files are copied: links,
// FIFOs and devices count as absent, and a core dump is never a report. The
// first failure ends it and leaves what was made. Answers the reports copied.
Result<std::int64_t> stage(const std::filesystem::path& stagingFolder,
                           const std::filesystem::path& logsDirectory,
                           const std::vector<CrashReportFile>& reports, std::string_view about);

// Zips `stagingFolder` as the archive's one top-level folder into
// `destination`, replacing a regular file there (never a folder or link). A
// missing destination folder fails before the tool runs; success means the
// archive exists afterwards.
Result<void> archive(const std::filesystem::path& stagingFolder, const std::filesystem::path& destination,
                     CommandRunner& runner);

// "Kestovar diagnostics", the facts as "key: value", then "settings:" and the
// settings lines indented by two spaces; every line ends with a line feed.
std::string aboutText(const std::vector<Fact>& facts, const KestovarSettings& settings);

// Sixteen lines that summarise the settings without names, ids or options.
std::vector<std::string> settingsLines(const KestovarSettings& settings);

} // namespace DiagnosticsBundle
