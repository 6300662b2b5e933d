#pragma once

#include <chrono>
#include <cstdint>

// One edge of the process tree.
struct ProcessLink {
    std::int32_t pid = 0;
    std::int32_t parent = 0;
    std::chrono::system_clock::time_point startedAt;

    bool operator==(const ProcessLink&) const = default;
};
