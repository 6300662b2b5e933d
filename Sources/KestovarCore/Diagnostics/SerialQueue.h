#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

// One worker thread that runs posted tasks one at a time, in posting order.
class SerialQueue {
public:
    using Task = std::function<void()>;

    // The thread is named after the label's last dot-separated part.
    explicit SerialQueue(std::string label);
    // Runs what was posted, then stops. May run on the worker itself (when a
    // task held the last owner); the worker then finishes on its own.
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Callable from any thread; never waits for other tasks.
    void post(Task task);
    // Runs `task` after everything posted before and returns once it ran.
    // On the worker itself it could only wait forever, so there it runs
    // nothing and answers false.
    bool postAndWait(Task task);
    bool isCurrent() const;
    const std::string& label() const { return m_label; }

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);

    std::string m_label;
    std::shared_ptr<Shared> m_shared; // outlives `this` while the worker still runs
    std::thread m_thread;
};
