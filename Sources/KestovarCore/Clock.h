#pragma once

#include <chrono>
#include <functional>

// Wall-clock time, injected so that long holds and lapses are driven in tests.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Runs work later or on the main thread. Implementations: the Qt event loop
// in the app, `ManualScheduler` in tests.
class Scheduler {
public:
    using Task = std::function<void()>;
    virtual ~Scheduler() = default;
    // Runs `task` on the main thread once `delay` has passed.
    virtual void runAfter(std::chrono::milliseconds delay, Task task) = 0;
    // Runs `task` on the main thread as soon as possible; callable from any thread.
    virtual void postToMain(Task task) = 0;
};
