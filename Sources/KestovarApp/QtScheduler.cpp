/*
 * Runs tasks on the Qt event loop through one owned QObject created on the main thread. Delayed
 * tasks become single-shot timers tied to it and posted tasks become queued calls to it, so
 * destroying that object cancels whatever is still pending.
 */
#include "KestovarApp/QtScheduler.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// Example: -5 ms becomes 0 and runs on the next loop pass, while 3,000,000,000 ms becomes INT_MAX.
int timerMilliseconds(std::chrono::milliseconds delay) {
    // QTimer counts in int milliseconds (about 24 days).
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, INT_MAX));
}

} // namespace

QtScheduler::QtScheduler() : m_context(std::make_unique<QObject>()) {}

QtScheduler::~QtScheduler() = default;

void QtScheduler::runAfter(std::chrono::milliseconds delay, Task task) {
    QObject* context = m_context.get();
    int msec = timerMilliseconds(delay);
    // On the context's own thread the timer starts at once; from other threads the start is queued
    // first, so the delay counts from when the main loop picks it up.
    if (QThread::currentThread() == context->thread()) {
        QTimer::singleShot(msec, context, std::move(task));
        return;
    }
    // A timer must be started on the thread that runs it.
    QMetaObject::invokeMethod(
        context,
        [context, msec, task = std::move(task)]() mutable {
            QTimer::singleShot(msec, context, std::move(task));
        },
        Qt::QueuedConnection);
}

void QtScheduler::postToMain(Task task) {
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}
