#pragma once

#include "ModuleKit/AgentProcess.h"
#include "ModuleKit/ProcFiles.h"
#include "ModuleKit/ProcessLink.h"
#include "ModuleKit/ProcessResources.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// Questions about the processes in the kernel's process table, read from
// /proc afresh on every call; nothing is cached. Callers that ask often
// throttle themselves. Nothing here throws or logs: a process or file that
// cannot be read shortens or empties the answer. Any thread may call.
//
// How the process table maps onto /proc:
// - state, parent, tty_nr, CPU ticks and start ticks come from `<pid>/stat`;
//   the start time is `btime` of `<root>/stat` + start ticks / _SC_CLK_TCK;
// - the owner is the effective uid of `<pid>/status`; only the processes of
//   our own user count for `live` and `descendants`;
// - tty_nr 0 means no controlling terminal; a zombie (Z) is not alive;
// - the executable and the working folder are the `exe` and `cwd` links,
//   without the kernel's " (deleted)" mark;
// - the memory footprint is RssAnon + VmSwap of `<pid>/status`: the
//   process's own anonymous memory, resident or swapped out, leaving out the
//   shared file pages that resident-set figures count;
// - the argument block (count, executable, arguments, environment) is laid
//   out from `cmdline` and `environ`, see ProcFiles::argumentsBlock.
class AgentProcesses {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Names = std::set<std::string, std::less<>>;

    // Executable names that count as coding agents.
    static const Names& agentNames();

    // `procRoot` is the /proc tree, `devRoot` the device folder in which
    // terminals are named.
    explicit AgentProcesses(std::filesystem::path procRoot = "/proc", std::filesystem::path devRoot = "/dev");

    // Our user's processes that are agents, in pid order. A process matches
    // when a component of its executable path is one of `names` (the one
    // nearest the end wins, so a version-numbered binary in a folder named
    // "claude" matches "claude"), or else when its process name is: agents
    // installed through npm run as the `node` executable under their own
    // process name.
    std::vector<AgentProcess> live(const Names& names) const;
    std::optional<std::string> directory(std::int32_t pid) const;
    // Parents nearest first, at most `limit`; never the pid itself, pid 1 or 0.
    std::vector<std::int32_t> ancestors(std::int32_t pid, std::size_t limit) const;
    // Our user's processes below `pid`, in order of discovery.
    std::vector<ProcessLink> descendants(std::int32_t pid) const;
    // "/dev/" and the device name of the controlling terminal.
    std::optional<std::string> tty(std::int32_t pid) const;
    bool exists(std::int32_t pid) const;
    std::optional<TimePoint> startedAt(std::int32_t pid) const;
    std::optional<ProcessResources> resources(std::int32_t pid) const;
    std::optional<std::vector<std::string>> arguments(std::int32_t pid) const;
    std::optional<std::string> environmentValue(std::string_view name, std::int32_t pid) const;
    std::optional<bool> hasControllingTerminal(std::int32_t pid) const;

    // Below: for this module and its tests.

    struct Record {
        ProcFiles::Stat stat;
        TimePoint startedAt;

        bool operator==(const Record&) const = default;
    };
    // The record of one pid, of any user.
    std::optional<Record> info(std::int32_t pid) const;

    struct ScannedArguments {
        std::vector<std::string> arguments;
        std::size_t end = 0; // offset of the first environment string

        bool operator==(const ScannedArguments&) const = default;
    };
    // The arguments of a block; nothing when the block is shorter than the
    // 4-byte count or the count is negative.
    static std::optional<ScannedArguments> scanArguments(std::string_view block);
    // The first value of `name` in the environment of an argument block.
    static std::optional<std::string> parseEnvironmentValue(std::string_view name, std::string_view block);

    // The name of a character device below `devRoot`, such as "pts/3".
    static std::optional<std::string> deviceName(std::uint32_t device, const std::filesystem::path& devRoot);

private:
    std::vector<Record> all() const;
    std::optional<std::string> processArguments(std::int32_t pid) const;
    std::optional<std::int64_t> bootTime() const;
    std::optional<Record> record(std::int32_t pid, std::int64_t bootTime) const;
    std::filesystem::path processFolder(std::int32_t pid) const;

    std::filesystem::path m_procRoot;
    std::filesystem::path m_devRoot;
    uid_t m_uid;
    long m_ticksPerSecond;
};
