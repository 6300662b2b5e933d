/*
 * Turns the text of the kernel's per-process files into small structs, and reads those files and
 * links from disk. `read` and `readLink` fetch raw bytes. Callers hand that text to `parseStat`,
 * `parseStatus` or `parseBootTime`, or hand `cmdline` and `environ` contents to `argumentsBlock`.
 * The views made by `lines` and `fields` point into the caller's text and are used only during one
 * parse. Failures come back as an empty optional.
 */
#include "ModuleKit/ProcFiles.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProcFiles {
namespace {

// Accepts only a view that is wholly one number of the type: "12x", " 12", "-1" for an unsigned
// type, an empty view or a value out of range all give nothing.
template <typename Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The file's lines without their newlines; a last line without one counts.
std::vector<std::string_view> lines(std::string_view text) {
    // An empty text gives no lines and a final newline adds no empty line, but a blank line in the
    // middle stays: "a\n\nb" gives "a", "", "b".
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Splits at runs of blanks.
std::vector<std::string_view> fields(std::string_view text) {
    // Blanks are space, tab and newline, and blanks at either end yield no empty field: "  7 \t
    // 8\n" gives "7" and "8".
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            result.push_back(text.substr(start, i - start));
        }
    }
    return result;
}

// "   1234 kB" -> 1234.
std::optional<std::uint64_t> kilobytes(std::string_view value) {
    // Trimming before and after the unit is removed turns "   1234 kB" into "1234 kB" and then
    // "1234"; a value without the unit is parsed as it stands.
    value = trimmed(value);
    if (value.ends_with(" kB")) {
        value.remove_suffix(3);
    }
    return number<std::uint64_t>(trimmed(value));
}

} // namespace

std::optional<Stat> parseStat(std::string_view text) {
    // The name runs from the first "(" to the last ")", so a name such as "a) (b" stays whole; the
    // pid is whatever precedes the "(" once trimmed.
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    Stat stat;
    auto pid = number<std::int32_t>(trimmed(text.substr(0, open)));
    if (!pid) {
        return std::nullopt;
    }
    stat.pid = *pid;
    stat.name = std::string(text.substr(open + 1, close - open - 1));

    // After ")": state ppid pgrp session tty_nr tpgid flags minflt cminflt
    // majflt cmajflt utime stime cutime cstime priority nice num_threads
    // itrealvalue starttime ...
    const auto rest = fields(text.substr(close + 1));
    // Counting from the state at index 0, ppid is 1, tty_nr 4, utime 11, stime 12 and starttime
    // 19, so 20 fields are needed; a state longer than one character rejects the line.
    if (rest.size() < 20 || rest[0].size() != 1) {
        return std::nullopt;
    }
    stat.state = rest[0][0];
    auto parent = number<std::int32_t>(rest[1]);
    auto tty = number<std::int32_t>(rest[4]);
    auto user = number<std::uint64_t>(rest[11]);
    auto system = number<std::uint64_t>(rest[12]);
    auto start = number<std::uint64_t>(rest[19]);
    if (!parent || !tty || !user || !system || !start) {
        return std::nullopt;
    }
    stat.parent = *parent;
    stat.ttyNr = *tty;
    stat.userTicks = *user;
    stat.systemTicks = *system;
    stat.startTicks = *start;
    return stat;
}

std::optional<Status> parseStatus(std::string_view text) {
    Status status;
    // Keys must match the text before the first colon exactly; a key repeated later overwrites the
    // earlier value, and an unparsable kilobyte value leaves that field empty.
    for (const std::string_view line : lines(text)) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto key = line.substr(0, colon);
        const auto value = line.substr(colon + 1);
        if (key == "Uid") {
            // Real, effective, saved and file-system uid.
            const auto parts = fields(value);
            // For "Uid:\t1000\t1001\t1001\t1001" the effective uid is 1001; a line with fewer than
            // two fields leaves any earlier value in place.
            if (parts.size() >= 2) {
                status.effectiveUid = number<std::uint32_t>(parts[1]);
            }
        } else if (key == "RssAnon") {
            status.anonymousKilobytes = kilobytes(value);
        } else if (key == "VmSwap") {
            status.swapKilobytes = kilobytes(value);
        }
    }
    if (!status.effectiveUid) {
        return std::nullopt;
    }
    return status;
}

std::optional<std::int64_t> parseBootTime(std::string_view text) {
    for (const std::string_view line : lines(text)) {
        // Only the first "btime " line counts: if its rest is not one whole number, the result is
        // nothing even when a later line would parse.
        if (line.starts_with("btime ")) {
            return number<std::int64_t>(trimmed(line.substr(6)));
        }
    }
    return std::nullopt;
}

std::optional<std::string> read(const std::filesystem::path& file, std::size_t limit) {
    // O_NONBLOCK so that a FIFO planted in a fixture or folder never blocks the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Files under /proc report a size of 0, so read until the end.
    std::string content;
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // The limit is checked before appending, so content may reach `limit` exactly: with a
        // limit of 10, a 10-byte file comes back whole and an 11-byte file gives nothing.
        if (content.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

std::optional<std::string> readLink(const std::filesystem::path& link) {
    // The extra byte over PATH_MAX means a target that fills the whole buffer may have been cut
    // off, so it is refused; an empty target or a readlink error also gives nothing.
    std::array<char, PATH_MAX + 1> buffer;
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return std::nullopt;
    }
    std::string target(buffer.data(), static_cast<std::size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted)) {
        target.resize(target.size() - kDeleted.size());
    }
    return target;
}

std::optional<std::string> argumentsBlock(std::string_view executable, std::string_view cmdline,
                                          std::string_view environment) {
    if (cmdline.empty()) {
        return std::nullopt;
    }
    // A process that rewrote its arguments may leave the last one unterminated.
    std::string arguments(cmdline);
    // With "ls\0-l" the missing terminator is added, giving "ls\0-l\0" and a count of 2, one per
    // NUL.
    if (arguments.back() != '\0') {
        arguments.push_back('\0');
    }
    std::uint32_t count = 0;
    for (char c : arguments) {
        count += c == '\0' ? 1 : 0;
    }
    if (count > static_cast<std::uint32_t>(INT32_MAX)) {
        return std::nullopt;
    }
    std::string block;
    block.reserve(4 + executable.size() + 1 + arguments.size() + environment.size() + 2);
    // Lowest byte first, so a count of 2 becomes the bytes 02 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        block.push_back(static_cast<char>((count >> shift) & 0xFF));
    }
    // A NUL inside the path would end it early, as in the kernel's own block.
    block.append(executable);
    block.push_back('\0');
    block.append(arguments);
    block.append(environment);
    // An unterminated last environment string gets its NUL here, before the NUL that ends the
    // list; an empty environment adds only that final NUL.
    if (!environment.empty() && environment.back() != '\0') {
        block.push_back('\0');
    }
    block.push_back('\0'); // the empty string that ends the environment
    return block;
}

} // namespace ProcFiles
