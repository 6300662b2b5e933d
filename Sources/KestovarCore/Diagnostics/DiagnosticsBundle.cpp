/*
 * Assembles a diagnostics archive in two steps. `stage` fills a staging folder with copies of the
 * current and previous log files, up to `kReportLimit` crash reports and an about file. `archive`
 * then runs the zip tool on that folder to produce the destination. Every file is created with
 * O_EXCL and mode 0600, so a staging folder that already holds a file of the same name fails the
 * step instead of being overwritten. `aboutText` and `settingsLines` describe settings only
 * through counts, on/off flags, raw values and names passed through `DiagnosticValue`.
 */
#include "KestovarCore/Diagnostics/DiagnosticsBundle.h"

#include "KestovarCore/CommandRunner.h"
#include "KestovarCore/Diagnostics/CrashReports.h"
#include "KestovarCore/Diagnostics/DiagnosticRotation.h"
#include "KestovarCore/Diagnostics/DiagnosticValue.h"
#include "KestovarCore/FileDescriptor.h"
#include "KestovarCore/KestovarSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <span>

namespace DiagnosticsBundle {

namespace {

namespace fs = std::filesystem;

// Owner read and write only, applied to every file this code creates.
constexpr mode_t kCopyMode = 0600;
constexpr std::string_view kElfMagic = "\x7f"
                                       "ELF";

// Loops because write may accept fewer bytes than asked. EINTR is retried; any other failure is
// reported with the path and "write".
Result<void> writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ioError(path, errno, "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void> writeNewFile(const fs::path& path, std::string_view bytes) {
    // O_EXCL makes creation fail when anything already exists at the path, including a link, so an
    // existing file is never replaced.
    FileDescriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCopyMode));
    if (!out.valid()) {
        return ioError(path, errno, "create");
    }
    if (auto written = writeAll(out.get(), bytes, path); !written) {
        return written;
    }
    // The close result is checked because close can report a write error that was deferred.
    if (out.close() != 0) {
        return ioError(path, errno, "close");
    }
    return {};
}

// Returns the byte count, 0 at end of file, or -1 with errno set; only interrupted reads are
// retried.
ssize_t readSome(int fd, std::span<char> into) {
    for (;;) {
        const ssize_t n = ::read(fd, into.data(), into.size());
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

enum class Copy { copied, absent };

// Copies `from` when it is a regular file (a link, FIFO, device or a file
// gone meanwhile counts as absent). With `refuseCoreDumps`, an ELF image
// (what a core dump is) counts as absent too: it may hold any memory of the
// process and never goes into an archive meant to be sent away.
Result<Copy> copyRegularFile(const fs::path& from, const fs::path& to, bool refuseCoreDumps) {
    // O_NOFOLLOW makes a link fail with ELOOP, which is treated as absent. O_NONBLOCK keeps the
    // open of a FIFO from blocking before fstat rejects it.
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!in.valid()) {
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) {
            return Copy::absent;
        }
        return ioError(from, errno, "open");
    }
    struct stat status {};
    if (::fstat(in.get(), &status) != 0) {
        return ioError(from, errno, "stat");
    }
    // The type is checked on the open descriptor, so it is the type of the very file that will be
    // read.
    if (!S_ISREG(status.st_mode)) {
        return Copy::absent;
    }
    std::array<char, 65536> buffer;
    // The first chunk is read before the destination is created, so a refused core dump leaves no
    // empty copy behind.
    ssize_t n = readSome(in.get(), buffer);
    if (n < 0) {
        return ioError(from, errno, "read");
    }
    if (refuseCoreDumps &&
        std::string_view(buffer.data(), static_cast<std::size_t>(n)).starts_with(kElfMagic)) {
        return Copy::absent;
    }
    FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kCopyMode));
    if (!out.valid()) {
        return ioError(to, errno, "create");
    }
    // n holds the count from the last read. The loop ends at end of file, and an empty source
    // yields an empty copy.
    while (n > 0) {
        if (auto written = writeAll(out.get(), {buffer.data(), static_cast<std::size_t>(n)}, to); !written) {
            return written.error();
        }
        n = readSome(in.get(), buffer);
        if (n < 0) {
            return ioError(from, errno, "read");
        }
    }
    if (out.close() != 0) {
        return ioError(to, errno, "close");
    }
    return Copy::copied;
}

std::string flag(bool on) {
    return on ? "on" : "off";
}

// Goes through DiagnosticValue::caseName, so a label that is not a safe name shows as "other".
template <typename T>
std::string caseName(const T& value) {
    return DiagnosticValue::caseName(value).rendered();
}

// IDs pass through `name`, so unsafe ones show as "other", possibly more than once. Sorting makes
// the text independent of map order: disabled "clock" and "battery" give "battery, clock".
std::string widgetsOff(const KestovarSettings& settings) {
    std::vector<std::string> ids;
    for (const auto& [id, widget] : settings.widgets) {
        if (!widget.isEnabled) {
            ids.push_back(DiagnosticValue::name(id).rendered());
        }
    }
    if (ids.empty()) {
        return "none";
    }
    std::sort(ids.begin(), ids.end());
    std::string joined;
    for (const auto& id : ids) {
        joined += (joined.empty() ? "" : ", ") + id;
    }
    return joined;
}

} // namespace

std::string defaultFileName(TimePoint date, const DiagnosticTimeZone& zone) {
    using namespace std::chrono;
    // Adds the zone's offset at `date` to the time cut to whole seconds, then splits the shifted
    // value into a day and the hours and minutes within it.
    const auto local = floor<seconds>(date) + zone.utcOffset(date);
    // floor rather than truncation, so an instant before the epoch still falls on the right day
    // with a non-negative time of day.
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss time{floor<minutes>(local - day)};
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "Kestovar-diagnostics-%04d-%02u-%02u-%02ld%02ld.zip",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(time.hours().count()),
                  static_cast<long>(time.minutes().count()));
    return name.data();
}

std::string folderName(const fs::path& destination) {
    // stem drops the last extension: "out/report.zip" gives "report". A destination ending in "/"
    // has an empty filename and gets the fallback name.
    std::string name = destination.filename().stem().string();
    if (name.empty() || name == "." || name == "..") {
        return std::string(kFallbackFolderName);
    }
    return name;
}

// Returns the number of reports copied. Any failure returns at once, leaving whatever was already
// staged.
Result<std::int64_t> stage(const fs::path& stagingFolder, const fs::path& logsDirectory,
                           const std::vector<CrashReportFile>& reports, std::string_view about) {
    std::error_code error;
    fs::create_directories(stagingFolder, error);
    if (error) {
        return ioError(stagingFolder, error.value(), "mkdir");
    }
    // A missing log comes back as absent and is skipped; only real I/O errors stop the staging.
    for (std::string_view name :
         {DiagnosticRotation::kCurrentFileName, DiagnosticRotation::kPreviousFileName}) {
        auto copied = copyRegularFile(logsDirectory / name, stagingFolder / name, false);
        if (!copied) {
            return copied.error();
        }
    }

    // Core dumps and other non-reports are passed over, so the archive still
    // carries up to kReportLimit real reports.
    const fs::path reportsFolder = stagingFolder / kReportsFolderName;
    std::int64_t copiedReports = 0;
    for (const CrashReportFile& report :
         CrashReports::newest(reports, static_cast<std::int64_t>(reports.size()))) {
        if (copiedReports == kReportLimit) {
            break;
        }
        const std::string name = report.name();
        // Such names would not name a file inside the reports folder, so the report is skipped.
        if (name.empty() || name == "." || name == "..") {
            continue;
        }
        // The folder is made just before the first copy attempt. While attempts turn out absent
        // the count stays 0 and this call repeats, which create_directories accepts for an
        // existing folder.
        if (copiedReports == 0) {
            fs::create_directories(reportsFolder, error);
            if (error) {
                return ioError(reportsFolder, error.value(), "mkdir");
            }
        }
        auto copied = copyRegularFile(report.url, reportsFolder / name, true);
        if (!copied) {
            return copied.error();
        }
        if (*copied == Copy::copied) {
            ++copiedReports;
        }
    }
    if (copiedReports == 0) {
        // Absent copies create no file, so the folder is empty here. If it was never made it is
        // simply not found, and the error is ignored either way.
        fs::remove(reportsFolder, error); // made for a report that turned out absent
    }

    // The about file is written last and, through O_EXCL, fails if the staging folder already
    // holds one.
    if (auto written = writeNewFile(stagingFolder / kAboutFileName, about); !written) {
        return written.error();
    }
    return copiedReports;
}

Result<void> archive(const fs::path& stagingFolder, const fs::path& destination, CommandRunner& runner) {
    std::error_code error;
    // absolute resolves against the current directory, so the target stays correct for the zip
    // tool, which runs in a different working directory.
    const fs::path target = fs::absolute(destination, error);
    if (error) {
        return ioError(destination, error.value(), "stat");
    }
    struct stat status {};
    const fs::path folder = target.parent_path();
    // stat follows links, so the parent may be a link to a folder.
    if (::stat(folder.c_str(), &status) != 0) {
        return ioError(folder, errno, "stat");
    }
    if (!S_ISDIR(status.st_mode)) {
        return ioError(folder, ENOTDIR, "stat");
    }
    if (::lstat(target.c_str(), &status) == 0) {
        // The tool would add to an existing archive, so the old one goes first;
        // only ever a plain file, never a folder or what a link points to.
        if (!S_ISREG(status.st_mode)) {
            return ioError(target, S_ISDIR(status.st_mode) ? EISDIR : EEXIST, "remove");
        }
        if (::unlink(target.c_str()) != 0) {
            return ioError(target, errno, "remove");
        }
    } else if (errno != ENOENT) {
        return ioError(target, errno, "stat");
    }

    // A staging path with a trailing slash has an empty filename. Its parent_path is the same
    // folder without the slash: "tmp/stage/" gives "tmp/stage".
    const fs::path staging = stagingFolder.has_filename() ? stagingFolder : stagingFolder.parent_path();
    CommandRunner::Command command;
    command.executable = std::string(kZipTool);
    // "--" keeps a folder name that starts with "-" from reading as an option.
    command.arguments = {"-q", "-r", "-X", target.string(), "--", staging.filename().string()};
    // Running in the staging folder's parent, with the folder's bare name as the only entry, puts
    // every staged file under that one folder inside the archive.
    command.workingDirectory = staging.parent_path();
    command.timeout = kZipTimeout;
    auto exit = runner.run(command);
    if (!exit) {
        return exit.error();
    }
    // A nonzero exit status is reported as EIO against the target.
    if (*exit != 0) {
        return ioError(target, EIO, "zip");
    }
    // Even after exit 0, the target must exist as a regular file.
    if (::lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return ioError(target, ENOENT, "zip");
    }
    return {};
}

std::string aboutText(const std::vector<Fact>& facts, const KestovarSettings& settings) {
    // The text is a title, then one "key: value" line per fact in the given order, then the
    // settings lines indented by two spaces; facts are written unfiltered.
    std::string text = "Kestovar diagnostics\n\n";
    for (const Fact& fact : facts) {
        text += fact.key + ": " + fact.value + "\n";
    }
    text += "\nsettings:\n";
    for (const std::string& line : settingsLines(settings)) {
        text += "  " + line + "\n";
    }
    return text;
}

std::vector<std::string> settingsLines(const KestovarSettings& settings) {
    // Counts over the remembered displays. For example, two displays with 1 and 2 disabled widget
    // IDs give 3 widgets off per display.
    std::size_t alwaysVisible = 0;
    std::size_t widgetsOffPerDisplay = 0;
    for (const auto& [id, display] : settings.displays) {
        alwaysVisible += display.visibility == DisplaySettings::Visibility::always ? 1 : 0;
        widgetsOffPerDisplay += display.disabledWidgetIDs.size();
    }
    const auto withOptions = std::count_if(settings.widgets.begin(), settings.widgets.end(),
                                           [](const auto& entry) { return !entry.second.options.empty(); });
    const NotchPreferences& notch = settings.notch;
    // Collections are summarised rather than listed: the notch line gives only the size of
    // hiddenInNotch and whether a tab order is set.
    return {
        "visibility: " + std::string(settings.visibility.isPinned() ? "pinned" : "followsFocus"),
        "placementMode: " + caseName(settings.placementMode),
        "hoverBehavior: " + caseName(settings.hoverBehavior),
        "bubbleSize: " + caseName(settings.bubbleSize),
        "hidesWhenActiveWindowIsFullScreen: " + flag(settings.hidesWhenActiveWindowIsFullScreen),
        "hidesWhenScreenIsLocked: " + flag(settings.hidesWhenScreenIsLocked),
        "launchesAtLogin: " + flag(settings.launchesAtLogin),
        "reducesMotion: " + flag(settings.reducesMotion),
        "questionSound: " + std::string(rawValue(settings.questionSound)),
        "language: " + (settings.language ? caseName(*settings.language) : std::string("system")),
        "usesAppleIntelligence: " + flag(settings.usesAppleIntelligence),
        "verboseLogging: " + flag(settings.verboseLogging),
        "displays remembered: " + std::to_string(settings.displays.size()) +
            ", always visible: " + std::to_string(alwaysVisible) +
            ", widgets off per display: " + std::to_string(widgetsOffPerDisplay),
        "widgets off: " + widgetsOff(settings),
        "widgets with options set: " + std::to_string(withOptions),
        "notch: smartOrdering " + flag(notch.smartOrdering) + ", systemStrip " +
            flag(notch.showsSystemStrip) + ", restingTabs " + caseName(notch.restingTabs) + ", opensOn " +
            caseName(notch.opensOn) + ", restingStyle " + caseName(notch.restingStyle) + ", hidden " +
            std::to_string(notch.hiddenInNotch.size()) + ", custom tab order " +
            flag(!notch.tabOrder.empty()),
    };
}

} // namespace DiagnosticsBundle
