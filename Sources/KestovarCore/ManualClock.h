#pragma once

#include "KestovarCore/Clock.h"

#include <cstdint>
#include <mutex>
#include <vector>

// A clock and scheduler that move only when told: `advance` runs every task
// that falls due, in due order, with the clock set to each task's time.
class ManualClock final : public Clock, public Scheduler {
public:
    explicit ManualClock(TimePoint start = TimePoint{});

    TimePoint now() const override;
    void runAfter(std::chrono::milliseconds delay, Task task) override;
    void postToMain(Task task) override;

    void advance(std::chrono::milliseconds by);
    void set(TimePoint time);
    // Runs the tasks due now (posted ones included).
    void runDue();
    std::size_t pendingCount() const;

private:
    struct Entry {
        TimePoint due;
        std::uint64_t order;
        Task task;
    };

    mutable std::mutex m_mutex;
    TimePoint m_now;               // guarded by m_mutex
    std::vector<Entry> m_pending;  // guarded by m_mutex
    std::uint64_t m_nextOrder = 0; // guarded by m_mutex
};
