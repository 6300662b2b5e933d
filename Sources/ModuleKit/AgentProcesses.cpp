/*
 * Answers questions about the process table by reading the proc and device folders afresh through
 * ProcFiles on every call. Most per-pid queries go through record, which parses `<pid>/stat` and
 * turns its start ticks into a wall-clock time using the boot time from the root `stat`. all lists
 * the numeric folders of the proc root, keeps those whose effective uid is ours, and feeds both
 * live and descendants. The argument block built from `cmdline` and `environ` is read back by the
 * static scanArguments and parseEnvironmentValue, which tests can call with bytes directly.
 * Terminal names come from the device number, either computed for pseudo-terminals or found by
 * searching the device folder.
 */
#include "ModuleKit/AgentProcesses.h"

#include "KestovarCore/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Kernel text files are small; an argument block is bounded by the kernel's
// own limit on arguments plus environment.
constexpr std::size_t kSmallFileLimit = 64 * 1024;
constexpr std::size_t kArgumentFileLimit = 8 * 1024 * 1024;

// The kernel's Unix98 pseudo-terminals: /dev/pts/<minor>.
constexpr unsigned kPseudoTerminalMajor = 136;

// Only a name made entirely of decimal digits with a positive value is a pid. from_chars must
// consume the whole name, so "123" gives 123, while "self", "12a" and "0" give nothing.
std::optional<std::int32_t> pidNamed(const char* name) {
    std::int32_t pid = 0;
    const char* end = name + std::strlen(name);
    auto [ptr, ec] = std::from_chars(name, end, pid);
    if (ec != std::errc{} || ptr != end || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

} // namespace

const AgentProcesses::Names& AgentProcesses::agentNames() {
    static const Names names{"claude", "codex", "agy"};
    return names;
}

// sysconf gives -1 when it cannot answer. The fallback of 100 keeps the tick divisions in record
// and resources from using zero or a negative divisor.
AgentProcesses::AgentProcesses(std::filesystem::path procRoot, std::filesystem::path devRoot)
    : m_procRoot(std::move(procRoot)), m_devRoot(std::move(devRoot)), m_uid(::getuid()),
      m_ticksPerSecond(::sysconf(_SC_CLK_TCK)) {
    if (m_ticksPerSecond <= 0) {
        m_ticksPerSecond = 100;
    }
}

std::filesystem::path AgentProcesses::processFolder(std::int32_t pid) const {
    return m_procRoot / std::to_string(pid);
}

std::optional<std::int64_t> AgentProcesses::bootTime() const {
    auto text = ProcFiles::read(m_procRoot / "stat", kSmallFileLimit);
    if (!text) {
        return std::nullopt;
    }
    return ProcFiles::parseBootTime(*text);
}

// The boot time is passed in so that all and ancestors read the root `stat` once for many pids.
std::optional<AgentProcesses::Record> AgentProcesses::record(std::int32_t pid, std::int64_t bootTime) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    auto text = ProcFiles::read(processFolder(pid) / "stat", kSmallFileLimit);
    if (!text) {
        return std::nullopt;
    }
    auto stat = ProcFiles::parseStat(*text);
    // A stat whose own pid differs from the folder's pid is refused, so an unparsable or
    // mismatched file never yields a record.
    if (!stat || stat->pid != pid) {
        return std::nullopt;
    }
    // Splits the ticks into whole seconds and a remainder. For example, at 100 ticks per second,
    // 12345 start ticks give boot + 123 seconds, and the remaining 45 ticks give 45 * 1000000 /
    // 100 = 450000 microseconds.
    const auto ticks = static_cast<std::uint64_t>(m_ticksPerSecond);
    const auto seconds = std::chrono::seconds(bootTime + static_cast<std::int64_t>(stat->startTicks / ticks));
    const auto micros = std::chrono::microseconds((stat->startTicks % ticks) * 1'000'000 / ticks);
    return Record{std::move(*stat), TimePoint(seconds) + micros};
}

// Reads the boot time on each call and applies no owner check, so any user's process can be looked
// up.
std::optional<AgentProcesses::Record> AgentProcesses::info(std::int32_t pid) const {
    auto boot = bootTime();
    if (!boot) {
        return std::nullopt;
    }
    return record(pid, *boot);
}

// An unreadable boot time or proc root gives an empty list rather than nothing.
std::vector<AgentProcesses::Record> AgentProcesses::all() const {
    std::vector<Record> records;
    auto boot = bootTime();
    if (!boot) {
        return records;
    }
    DIR* dir = ::opendir(m_procRoot.c_str());
    if (dir == nullptr) {
        return records;
    }
    while (const dirent* entry = ::readdir(dir)) {
        auto pid = pidNamed(entry->d_name);
        if (!pid) {
            continue;
        }
        // The owner first: most of the table belongs to other users.
        auto statusText = ProcFiles::read(processFolder(*pid) / "status", kSmallFileLimit);
        auto status = statusText ? ProcFiles::parseStatus(*statusText) : std::nullopt;
        // A process whose status cannot be read or parsed is skipped, like one owned by another
        // user.
        if (!status || *status->effectiveUid != m_uid) {
            continue;
        }
        if (auto found = record(*pid, *boot)) {
            records.push_back(std::move(*found));
        }
    }
    ::closedir(dir);
    // readdir gives no defined order. Sorting by pid makes live return its agents in pid order and
    // fixes which child descendants meets first.
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.stat.pid < b.stat.pid; });
    return records;
}

std::vector<AgentProcess> AgentProcesses::live(const Names& names) const {
    std::vector<AgentProcess> result;
    for (const auto& process : all()) {
        const auto folder = processFolder(process.stat.pid);
        auto executable = ProcFiles::readLink(folder / "exe");
        if (!executable || executable->empty()) {
            continue; // kernel threads, zombies, processes gone meanwhile
        }
        std::optional<std::string> agentName;
        std::string_view path = *executable;
        // Walks the path components from the last one backwards, and the first match wins. For
        // "/opt/claude/versions/1.2.3" the pieces tried are "1.2.3", "versions", then "claude",
        // which matches. The set's transparent comparator lets find take a string_view without
        // building a string.
        while (!path.empty() && !agentName) {
            const auto slash = path.rfind('/');
            const auto piece = slash == std::string_view::npos ? path : path.substr(slash + 1);
            if (auto it = names.find(piece); !piece.empty() && it != names.end()) {
                agentName = *it;
            }
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        }
        // An agent installed through npm runs as `node` and renames itself.
        if (!agentName) {
            // Falls back to the name the process reports in its stat, which differs from the
            // executable's file name for a renamed `node`.
            if (auto it = names.find(process.stat.name); it != names.end()) {
                agentName = *it;
            }
        }
        if (!agentName) {
            continue;
        }
        // The working folder is read separately and may be absent even though the process matched.
        result.push_back({process.stat.pid, directory(process.stat.pid), process.startedAt, agentName});
    }
    return result;
}

std::optional<std::string> AgentProcesses::directory(std::int32_t pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    auto path = ProcFiles::readLink(processFolder(pid) / "cwd");
    // An empty link target counts as no folder, the same as an unreadable one.
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return path;
}

std::vector<std::int32_t> AgentProcesses::ancestors(std::int32_t pid, std::size_t limit) const {
    std::vector<std::int32_t> chain;
    // A zero limit returns at once without reading any file.
    if (limit == 0) {
        return chain;
    }
    auto boot = bootTime();
    if (!boot) {
        return chain;
    }
    std::int32_t current = pid;
    // The walk ends when a parent's stat can no longer be read, when the parent is 0 or 1, or when
    // the limit is reached. For example, if pid 500 has parent 400 and 400 has parent 1, the
    // result is [400].
    while (auto found = record(current, *boot)) {
        const std::int32_t parent = found->stat.parent;
        if (parent < 2) {
            break; // init and the kernel never appear
        }
        chain.push_back(parent);
        if (chain.size() >= limit) {
            break;
        }
        current = parent;
    }
    return chain;
}

std::vector<ProcessLink> AgentProcesses::descendants(std::int32_t pid) const {
    // Indexes only our user's processes by parent. A child owned by someone else therefore breaks
    // the chain, and its own children are not reached.
    std::unordered_map<std::int32_t, std::vector<ProcessLink>> children;
    for (const auto& process : all()) {
        children[process.stat.parent].push_back({process.stat.pid, process.stat.parent, process.startedAt});
    }
    std::vector<ProcessLink> result;
    // Putting the start pid in `seen` keeps it out of the result. Each pid is emitted once even if
    // it shows up again under another parent.
    std::set<std::int32_t> seen{pid};
    std::vector<std::int32_t> stack{pid};
    // The stack is last in, first out, so the subtree of the last child listed is explored before
    // that child's earlier siblings.
    while (!stack.empty()) {
        const std::int32_t current = stack.back();
        stack.pop_back();
        auto group = children.find(current);
        if (group == children.end()) {
            continue;
        }
        for (const auto& link : group->second) {
            if (seen.insert(link.pid).second) {
                result.push_back(link);
                stack.push_back(link.pid);
            }
        }
    }
    return result;
}

std::optional<std::string> AgentProcesses::tty(std::int32_t pid) const {
    auto found = info(pid);
    // tty_nr 0 means the process has no controlling terminal.
    if (!found || found->stat.ttyNr == 0) {
        return std::nullopt;
    }
    auto name = deviceName(static_cast<std::uint32_t>(found->stat.ttyNr), m_devRoot);
    if (!name) {
        return std::nullopt;
    }
    return "/dev/" + *name;
}

std::optional<std::string> AgentProcesses::deviceName(std::uint32_t device,
                                                      const std::filesystem::path& devRoot) {
    // tty_nr and st_rdev share the kernel's 32-bit device encoding.
    const unsigned deviceMajor = ::major(device);
    const unsigned deviceMinor = ::minor(device);
    // For a pseudo-terminal the name is computed from the minor number alone, without reading
    // devRoot. Device 136:3 gives "pts/3".
    if (deviceMajor == kPseudoTerminalMajor) {
        return "pts/" + std::to_string(deviceMinor);
    }
    DIR* dir = ::opendir(devRoot.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> name;
    // Only the direct entries of devRoot are searched; subfolders are not entered. Hidden entries
    // are skipped, and the first character device whose number matches wins.
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW keeps a symbolic link that points at a terminal from being taken as
        // the terminal's name.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISCHR(info.st_mode) && info.st_rdev == ::makedev(deviceMajor, deviceMinor)) {
            name = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return name;
}

bool AgentProcesses::exists(std::int32_t pid) const {
    // Any readable process counts as existing unless its state is Z or X.
    auto found = info(pid);
    // X (dead) is the instant between zombie and gone.
    return found && found->stat.state != 'Z' && found->stat.state != 'X';
}

std::optional<AgentProcesses::TimePoint> AgentProcesses::startedAt(std::int32_t pid) const {
    auto found = info(pid);
    if (!found) {
        return std::nullopt;
    }
    return found->startedAt;
}

std::optional<bool> AgentProcesses::hasControllingTerminal(std::int32_t pid) const {
    // Nothing means the process could not be read, which is distinct from false for a process
    // without a terminal.
    auto found = info(pid);
    if (!found) {
        return std::nullopt;
    }
    return found->stat.ttyNr != 0;
}

std::optional<ProcessResources> AgentProcesses::resources(std::int32_t pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto folder = processFolder(pid);
    // Reads stat and status directly without the boot time, because no start time is needed. Both
    // files must parse.
    auto statText = ProcFiles::read(folder / "stat", kSmallFileLimit);
    auto statusText = ProcFiles::read(folder / "status", kSmallFileLimit);
    auto stat = statText ? ProcFiles::parseStat(*statText) : std::nullopt;
    auto status = statusText ? ProcFiles::parseStatus(*statusText) : std::nullopt;
    if (!stat || !status || stat->pid != pid) {
        return std::nullopt;
    }
    ProcessResources resources;
    // User plus system ticks over ticks per second. For example, 250 + 50 ticks at 100 per second
    // give 3.0 seconds.
    resources.cpuTime =
        static_cast<double>(stat->userTicks + stat->systemTicks) / static_cast<double>(m_ticksPerSecond);
    // Kernel threads and zombies have no memory lines: nothing of their own.
    resources.residentBytes =
        (status->anonymousKilobytes.value_or(0) + status->swapKilobytes.value_or(0)) * 1024;
    return resources;
}

std::optional<std::string> AgentProcesses::processArguments(std::int32_t pid) const {
    if (pid <= 0) {
        return std::nullopt;
    }
    const auto folder = processFolder(pid);
    auto cmdline = ProcFiles::read(folder / "cmdline", kArgumentFileLimit);
    auto environment = ProcFiles::read(folder / "environ", kArgumentFileLimit);
    // Both files must be readable. The `exe` link alone may fail, in which case an empty
    // executable is handed on.
    if (!cmdline || !environment) {
        return std::nullopt;
    }
    auto executable = ProcFiles::readLink(folder / "exe");
    return ProcFiles::argumentsBlock(executable.value_or(""), *cmdline, *environment);
}

std::optional<std::vector<std::string>> AgentProcesses::arguments(std::int32_t pid) const {
    auto block = processArguments(pid);
    if (!block) {
        return std::nullopt;
    }
    auto scanned = scanArguments(*block);
    if (!scanned) {
        return std::nullopt;
    }
    return std::move(scanned->arguments);
}

std::optional<AgentProcesses::ScannedArguments> AgentProcesses::scanArguments(std::string_view block) {
    if (block.size() < 4) {
        return std::nullopt;
    }
    // The count is the first four bytes read little-endian: bytes 02 00 00 00 give 2.
    std::uint32_t raw = 0;
    for (int i = 3; i >= 0; --i) {
        raw = (raw << 8) | static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
    }
    const auto count = static_cast<std::int32_t>(raw);
    if (count < 0) {
        return std::nullopt;
    }
    ScannedArguments scanned;
    // The executable string starts at offset 4 and ends at the first NUL found from there. A block
    // with no NUL has neither arguments nor environment.
    std::size_t offset = block.find('\0', 4);
    if (offset == std::string_view::npos) {
        scanned.end = block.size();
        return scanned;
    }
    // Skips the whole run of NULs after the executable, so the next string starts at the first
    // non-NUL byte.
    while (offset < block.size() && block[offset] == '\0') {
        ++offset;
    }
    if (offset == block.size()) {
        scanned.end = block.size();
        return scanned;
    }
    // With no arguments, the environment starts right after the executable.
    if (count == 0) {
        scanned.end = offset;
        return scanned;
    }
    // Takes at most `count` strings, and a last string without a NUL runs to the end of the block.
    // For example, count 2 followed by "/bin/x\0x\0-v\0HOME=/h\0" yields "x" and "-v", with `end`
    // at the start of "HOME=/h".
    while (offset < block.size() && scanned.arguments.size() < static_cast<std::size_t>(count)) {
        auto nul = block.find('\0', offset);
        if (nul == std::string_view::npos) {
            nul = block.size();
        }
        scanned.arguments.push_back(Utf8::repair(block.substr(offset, nul - offset)));
        offset = std::min(nul + 1, block.size());
    }
    scanned.end = offset;
    return scanned;
}

std::optional<std::string> AgentProcesses::parseEnvironmentValue(std::string_view name,
                                                                 std::string_view block) {
    // A name that is empty or holds NUL or '=' could never match a well-formed entry, so it is
    // refused before scanning.
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    auto scanned = scanArguments(block);
    if (!scanned) {
        return std::nullopt;
    }
    std::string prefix(name);
    prefix.push_back('=');
    std::size_t offset = scanned->end;
    while (offset < block.size()) {
        const auto nul = block.find('\0', offset);
        // The search stops at the first empty string, so entries after that terminator are never
        // read.
        if (nul == std::string_view::npos || nul == offset) {
            return std::nullopt; // unterminated, or the empty string that ends the environment
        }
        const auto entry = block.substr(offset, nul - offset);
        // The prefix includes '=', so "HOME" matches "HOME=/h", giving "/h", but does not match
        // "HOMEDIR=x". The first match wins.
        if (entry.starts_with(prefix)) {
            return Utf8::repair(entry.substr(prefix.size()));
        }
        offset = nul + 1;
    }
    return std::nullopt;
}

std::optional<std::string> AgentProcesses::environmentValue(std::string_view name, std::int32_t pid) const {
    // Repeats the name check so that a name that cannot match costs no file reads.
    if (name.empty() || name.find('\0') != std::string_view::npos ||
        name.find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    auto block = processArguments(pid);
    if (!block) {
        return std::nullopt;
    }
    return parseEnvironmentValue(name, *block);
}
