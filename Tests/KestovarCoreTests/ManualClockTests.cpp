/*
 * ManualClock is a test clock whose time moves only when advance is called. Tasks given to
 * runAfter run during advance in the order they fall due, and now() reports each task's due time
 * while it runs. Tasks given to postToMain wait for runDue and run in the order they were posted.
 */
#include "KestovarCore/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

TEST(ManualClockTests, RunsTasksInDueOrderWithTheClockAtTheirTime) {
    ManualClock clock;
    std::vector<int> ran;
    std::vector<Clock::TimePoint> times;
    // This task is scheduled first, but it runs second because it falls due later.
    clock.runAfter(540s, [&] {
        ran.push_back(2);
        times.push_back(clock.now());
    });
    clock.runAfter(5s, [&] {
        ran.push_back(1);
        times.push_back(clock.now());
    });
    // After 539 seconds the 5-second task has run, but the 540-second one is still pending.
    clock.advance(539s);
    EXPECT_EQ(ran, std::vector<int>{1});
    clock.advance(1s);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // now() inside each task equals its due time, not the 539 or 540 seconds reached by advance.
    EXPECT_EQ(times[0], Clock::TimePoint{} + 5s);
    EXPECT_EQ(times[1], Clock::TimePoint{} + 540s);
}

TEST(ManualClockTests, TasksMayScheduleMoreWork) {
    ManualClock clock;
    int count = 0;
    // tick reschedules itself from inside a running task. A single advance of 10 seconds runs all
    // three steps at 1, 2 and 3 seconds, which leaves nothing pending.
    std::function<void()> tick = [&] {
        if (++count < 3) {
            clock.runAfter(1s, tick);
        }
    };
    clock.runAfter(1s, tick);
    clock.advance(10s);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(ManualClockTests, PostedTasksRunInPostingOrder) {
    ManualClock clock;
    std::vector<int> ran;
    clock.postToMain([&] { ran.push_back(1); });
    clock.postToMain([&] { ran.push_back(2); });
    clock.runDue();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}
