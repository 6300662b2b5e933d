#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A process as the matcher of answers given in a terminal sees it.
struct RunningProcess {
    // A pid together with its start time, so that a reused pid is another identity.
    struct Identity {
        std::int32_t pid = 0;
        std::chrono::system_clock::time_point startedAt;

        bool operator==(const Identity&) const = default;
    };

    std::int32_t pid = 0;
    std::int32_t parent = 0;
    std::chrono::system_clock::time_point startedAt;
    std::vector<std::string> arguments; // argv[0] first; empty when unreadable

    bool operator==(const RunningProcess&) const = default;

    Identity identity() const { return {pid, startedAt}; }
};

template <>
struct std::hash<RunningProcess::Identity> {
    std::size_t operator()(const RunningProcess::Identity& identity) const noexcept {
        const std::int64_t ticks = identity.startedAt.time_since_epoch().count();
        const std::size_t a = std::hash<std::int32_t>{}(identity.pid);
        const std::size_t b = std::hash<std::int64_t>{}(ticks);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
