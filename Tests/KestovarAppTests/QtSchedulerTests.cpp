/*
 * Checks that QtScheduler runs posted and delayed work on the event loop of the thread that owns
 * the QCoreApplication. Work runs in posting order and never inline, and destroying the scheduler
 * drops whatever is still pending. Each test posts closures that append to `ran` or count
 * main-thread hits. It then spins the loop with runEventsUntil, which gives up after five seconds,
 * so a lost task fails the assertion instead of hanging the run.
 */
#include "KestovarApp/QtScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class QtSchedulerTests : public testing::Test {
protected:
    // Runs the event loop until `done` holds or five seconds pass.
    bool runEventsUntil(const std::function<bool()>& done) {
        QElapsedTimer elapsed;
        elapsed.start();
        QTimer wake; // keeps WaitForMoreEvents from blocking forever
        wake.start(20);
        while (!done() && elapsed.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return done();
    }

    // QCoreApplication requires argc and argv to stay valid for its lifetime, so they are members
    // declared before m_app.
    int m_argc = 1;
    char m_name[16] = "QtSchedulerTest";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    // Held by pointer so a test can destroy the scheduler before the loop runs.
    std::unique_ptr<QtScheduler> scheduler = std::make_unique<QtScheduler>();
    std::vector<std::string> ran;
};

TEST_F(QtSchedulerTests, PostedTasksRunLaterOnTheLoopInOrder) {
    scheduler->postToMain([&] { ran.push_back("first"); });
    scheduler->postToMain([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()); // never inline
    ASSERT_TRUE(runEventsUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(QtSchedulerTests, RunAfterWaitsForItsDelay) {
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 lateRanAt = -1;
    scheduler->runAfter(60ms, [&] {
        ran.push_back("late");
        lateRanAt = elapsed.elapsed();
    });
    scheduler->runAfter(0ms, [&] { ran.push_back("soon"); });
    // A negative delay is accepted and still runs, ahead of the 60 ms task.
    scheduler->runAfter(-5ms, [&] { ran.push_back("negative"); });
    ASSERT_TRUE(runEventsUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran.back(), "late");
    // Allows 5 ms of slack below the requested 60 ms delay.
    EXPECT_GE(lateRanAt, 55);
}

TEST_F(QtSchedulerTests, WorkFromOtherThreadsRunsOnTheMainThread) {
    std::atomic<int> onMain{0};
    auto mainThread = std::this_thread::get_id();
    std::thread worker([&] {
        scheduler->postToMain([&] { onMain += std::this_thread::get_id() == mainThread; });
        scheduler->runAfter(10ms, [&] { onMain += std::this_thread::get_id() == mainThread; });
    });
    // Joining first means the worker has handed over both tasks before the loop spins.
    worker.join();
    ASSERT_TRUE(runEventsUntil([&] { return onMain == 2; }));
}

TEST_F(QtSchedulerTests, PendingTasksAreDroppedWithTheScheduler) {
    scheduler->postToMain([&] { ran.push_back("posted"); });
    scheduler->runAfter(0ms, [&] { ran.push_back("timer"); });
    scheduler.reset();
    bool waited = false;
    // The 50 ms timer gives any surviving task time to run before `ran` is checked.
    QTimer::singleShot(50, [&] { waited = true; });
    ASSERT_TRUE(runEventsUntil([&] { return waited; }));
    EXPECT_TRUE(ran.empty());
}

} // namespace
