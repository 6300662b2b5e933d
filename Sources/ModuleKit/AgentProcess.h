#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// One running coding-agent process of the current user.
struct AgentProcess {
    std::int32_t pid = 0;
    std::optional<std::string> directory; // absent when unreadable or empty
    std::chrono::system_clock::time_point startedAt;
    // The member of the asked names that matched the executable path or the
    // process name.
    std::optional<std::string> agentName;

    bool operator==(const AgentProcess&) const = default;
};
