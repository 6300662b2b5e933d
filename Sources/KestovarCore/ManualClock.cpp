/*
 * A test clock that also acts as the scheduler, kept in memory behind one mutex. Tasks are stored
 * with a due time and an insertion number. set runs them one at a time, earliest first, moving the
 * clock to each task's time before the call. Methods that call set release the mutex first,
 * because set takes it again.
 */
#include "KestovarCore/ManualClock.h"

#include <algorithm>

ManualClock::ManualClock(TimePoint start) : m_now(start) {}

Clock::TimePoint ManualClock::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::runAfter(std::chrono::milliseconds delay, Task task) {
    std::lock_guard lock(m_mutex);
    // The increasing order number makes tasks due at the same instant run in the order they were
    // scheduled.
    m_pending.push_back({m_now + delay, m_nextOrder++, std::move(task)});
}

void ManualClock::postToMain(Task task) {
    // A zero delay makes the task due at the current time, so it runs on the next runDue or
    // advance.
    runAfter(std::chrono::milliseconds(0), std::move(task));
}

void ManualClock::advance(std::chrono::milliseconds by) {
    TimePoint target;
    {
        std::lock_guard lock(m_mutex);
        target = m_now + by;
    }
    set(target);
}

void ManualClock::set(TimePoint target) {
    // Rescans on each pass because a running task may add work; anything it schedules at or before
    // target also runs in this call.
    for (;;) {
        Task task;
        {
            std::lock_guard lock(m_mutex);
            auto next =
                std::min_element(m_pending.begin(), m_pending.end(), [](const Entry& a, const Entry& b) {
                    return a.due != b.due ? a.due < b.due : a.order < b.order;
                });
            if (next == m_pending.end() || next->due > target) {
                // The clock never moves backwards: setting an earlier time runs nothing and keeps
                // now.
                m_now = std::max(m_now, target);
                return;
            }
            // With now 0, tasks due at 10 and 30, and advance(20), the task at 10 runs seeing now
            // 10, then the clock stops at 20.
            m_now = std::max(m_now, next->due);
            task = std::move(next->task);
            m_pending.erase(next);
        }
        // Run outside the lock: a task may schedule more work.
        task();
    }
}

void ManualClock::runDue() {
    advance(std::chrono::milliseconds(0));
}

std::size_t ManualClock::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}
