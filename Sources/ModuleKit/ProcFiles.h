#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Readers and parsers of the kernel's /proc files. Every reader takes the
// /proc root, so tests hand in fixture trees; none throws.
namespace ProcFiles {

// `<root>/<pid>/stat`. Fields are read after the last ")", because the
// process name between the parentheses may hold spaces and parentheses.
struct Stat {
    std::int32_t pid = 0;
    std::string name; // the kernel's process name (comm), at most 15 bytes
    char state = '?';
    std::int32_t parent = 0;
    std::int32_t ttyNr = 0; // 0: no controlling terminal
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    std::uint64_t startTicks = 0; // clock ticks after boot

    bool operator==(const Stat&) const = default;
};

// The lines of `<root>/<pid>/status` that we use.
struct Status {
    std::optional<std::uint32_t> effectiveUid;
    std::optional<std::uint64_t> anonymousKilobytes; // RssAnon
    std::optional<std::uint64_t> swapKilobytes;      // VmSwap

    bool operator==(const Status&) const = default;
};

std::optional<Stat> parseStat(std::string_view text);
// Nothing when the text has no valid "Uid:" line.
std::optional<Status> parseStatus(std::string_view text);
// The "btime" line of `<root>/stat`: seconds since 1970 at boot.
std::optional<std::int64_t> parseBootTime(std::string_view text);

// Reads a file whole, up to `limit` bytes; nothing when it cannot be opened,
// is not a regular file or holds more than `limit` bytes.
std::optional<std::string> read(const std::filesystem::path& file, std::size_t limit);

// The target of a symbolic link such as `exe` or `cwd`, with the kernel's
// " (deleted)" mark of an unlinked file taken off.
std::optional<std::string> readLink(const std::filesystem::path& link);

// Lays out `cmdline` and `environ` the way other kernels hand out a process's
// arguments: the argument count (4 bytes, little-endian), the executable path
// and a NUL, then the NUL-terminated arguments and the environment strings,
// closed by an empty string. Nothing when `cmdline` is empty (kernel threads
// and zombies have none).
std::optional<std::string> argumentsBlock(std::string_view executable, std::string_view cmdline,
                                          std::string_view environment);

} // namespace ProcFiles
