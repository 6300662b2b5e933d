#pragma once

#include "KestovarCore/Clock.h"

#include <memory>

class QObject;

// The app's scheduler on the Qt event loop. Create it on the main thread once
// the QCoreApplication exists; tasks still pending when it is destroyed are
// dropped, so none runs after its owner is gone. Destroy it only after the
// threads that post to it have stopped.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    // Callable from any thread; a negative delay counts as none.
    void runAfter(std::chrono::milliseconds delay, Task task) override;
    void postToMain(Task task) override;

private:
    std::unique_ptr<QObject> m_context; // lives on the main thread; its events die with it
};
