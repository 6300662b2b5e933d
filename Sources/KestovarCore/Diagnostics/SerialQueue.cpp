/*
 * Runs posted tasks on one worker thread that shares a Shared block with the queue. post appends
 * under the mutex and wakes the worker, which runs one task at a time with the lock released. The
 * destructor sets stopping, and the worker drains what is left before returning.
 */
#include "KestovarCore/Diagnostics/SerialQueue.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

struct SerialQueue::Shared {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Task> tasks; // guarded by mutex
    bool stopping = false;  // guarded by mutex
};

SerialQueue::SerialQueue(std::string label)
    : m_label(std::move(label)), m_shared(std::make_shared<Shared>()) {
    m_thread = std::thread([shared = m_shared] { run(shared); });
    // The name is the part after the last dot, or the whole label when it has none. For example,
    // "a.b.diagnostics" gives "diagnostics"; Linux thread names hold at most 15 characters.
    std::string name = m_label.substr(m_label.rfind('.') == std::string::npos ? 0 : m_label.rfind('.') + 1);
    pthread_setname_np(m_thread.native_handle(), name.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->ready.notify_one();
    // When a task releases the last owner, the destructor runs on the worker, and a thread cannot
    // join itself. The worker keeps its own Shared copy and returns once the deque is empty.
    if (isCurrent()) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

void SerialQueue::run(const std::shared_ptr<Shared>& shared) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(shared->mutex);
            // run returns only when stopping is set and no task is left, so tasks posted before
            // destruction still run.
            shared->ready.wait(lock, [&] { return !shared->tasks.empty() || shared->stopping; });
            if (shared->tasks.empty()) {
                return;
            }
            task = std::move(shared->tasks.front());
            shared->tasks.pop_front();
        }
        task();
        // Released here, outside the lock: it may hold the queue's last owner.
        task = nullptr;
    }
}

void SerialQueue::post(Task task) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->tasks.push_back(std::move(task));
    }
    m_shared->ready.notify_one();
}

bool SerialQueue::postAndWait(Task task) {
    if (isCurrent()) {
        return false;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // Capturing task and done by reference relies on this thread blocking in finished.wait until
    // set_value ran.
    post([&task, &done] {
        if (task) {
            task();
        }
        done.set_value();
    });
    finished.wait();
    return true;
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == m_thread.get_id();
}
