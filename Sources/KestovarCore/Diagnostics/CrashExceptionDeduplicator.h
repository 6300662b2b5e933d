#pragma once

#include "KestovarCore/Diagnostics/CrashException.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

// Keeps one exception seen by two reporting paths (the application's and the
// uncaught handler) from being recorded twice.
class CrashExceptionDeduplicator final {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::seconds kWindow{5};

    // Never destroyed: the uncaught handler may run during exit.
    static CrashExceptionDeduplicator& shared();

    // False for the same exception object (identity, not equality) within
    // five seconds of the one recorded last; a skipped repeat does not
    // extend the window.
    bool shouldRecord(const CrashException& exception, TimePoint at);

private:
    std::mutex m_mutex;
    // Holding the object keeps its address from being reused by another one.
    std::optional<std::pair<std::exception_ptr, TimePoint>> m_last; // guarded by m_mutex
};
