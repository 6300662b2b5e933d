/*
 * Lists the program's crash reports in a folder, newest first, trims such a list, and decides at
 * launch whether a report is new since the remembered date. Only `list` touches the disk; `newest`
 * and `previousRun` work on the list it returns.
 */
#include "KestovarCore/Diagnostics/CrashReports.h"

#include "KestovarCore/XdgPaths.h"

#include <sys/stat.h>

#include <algorithm>

namespace CrashReports {

namespace {

// Joins the whole seconds and nanoseconds of the modification time into one time point; a failed
// `stat` gives nothing, and `list` then leaves the file out.
std::optional<TimePoint> modificationTime(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
}

void sortNewestFirst(std::vector<CrashReportFile>& reports) {
    // Stable, so reports with equal dates keep the order they came in.
    std::stable_sort(reports.begin(), reports.end(), [](const CrashReportFile& a, const CrashReportFile& b) {
        return a.modified > b.modified;
    });
}

} // namespace

std::filesystem::path defaultDirectory(const XdgPaths& paths) {
    return paths.stateHome() / "kestovar" / "DiagnosticReports";
}

bool isKestovarReport(std::string_view fileName) {
    return fileName.ends_with(".ips") &&
           (fileName.starts_with("Kestovar-") || fileName.starts_with("KestovarApp-"));
}

std::vector<CrashReportFile> list(const std::filesystem::path& directory) {
    std::vector<CrashReportFile> reports;
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) {
        return reports;
    }
    // An error on any later step of the walk stops it but keeps the reports already found; nothing
    // here throws.
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        std::string name = it->path().filename().string();
        if (name.starts_with('.') || !isKestovarReport(name)) {
            continue;
        }
        if (std::optional<TimePoint> modified = modificationTime(it->path())) {
            reports.push_back({it->path(), *modified});
        }
    }
    sortNewestFirst(reports);
    return reports;
}

std::vector<CrashReportFile> newest(std::vector<CrashReportFile> reports, std::int64_t limit) {
    sortNewestFirst(reports);
    // Negative is checked first so the cast below sees only values from zero up; with five
    // reports, a limit of 3 keeps the three newest and 10 keeps all five.
    if (limit < 0) {
        reports.clear();
    } else if (static_cast<std::uint64_t>(limit) < reports.size()) {
        reports.resize(static_cast<std::size_t>(limit));
    }
    return reports;
}

PreviousRunCheck previousRun(const std::vector<CrashReportFile>& reports, std::optional<TimePoint> lastSeen,
                             TimePoint launchedAt) {
    const CrashReportFile* newestReport = nullptr;
    // A plain scan for the latest date, so the list need not be sorted; on a tie the earlier entry
    // wins.
    for (const CrashReportFile& report : reports) {
        if (!newestReport || report.modified > newestReport->modified) {
            newestReport = &report;
        }
    }
    if (!lastSeen) {
        // The date handed back is the newest existing report's (or the launch time when there is
        // none), so reports older than this run are never reported.
        return PreviousRunCheck::firstRun(newestReport ? newestReport->modified : launchedAt);
    }
    // Example: remembered 10:00:00.0000004 and a report at 10:00:00.0000000 give a negative gap
    // and nothing new; a report two seconds later is reported.
    if (newestReport && newestReport->modified - *lastSeen > kRememberedDatePrecision) {
        return PreviousRunCheck::crashed(*newestReport);
    }
    return PreviousRunCheck::nothingNew();
}

} // namespace CrashReports
