/*
 * Tests a serial task queue. Posted tasks run one at a time in posting order, and postAndWait
 * returns only after its own task and every earlier one have run. Calling postAndWait from inside
 * a queue task returns false instead of blocking. Destroying the queue runs what is still pending,
 * and a task may drop the last shared owner of its own queue.
 */
#include "KestovarCore/Diagnostics/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace {

TEST(SerialQueueTests, RunsTasksOneAtATimeInPostingOrder) {
    SerialQueue queue("test.serial");
    std::vector<int> ran; // touched only on the queue until the wait returns
    for (int i = 0; i < 100; ++i) {
        queue.post([&ran, i] { ran.push_back(i); });
    }
    // The wait returns only after the hundred earlier tasks have run, so reading `ran` afterwards
    // on the test thread needs no lock.
    EXPECT_TRUE(queue.postAndWait([&] { ran.push_back(100); }));
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    }
}

TEST(SerialQueueTests, WaitingOnTheQueueItselfReturnsInsteadOfHanging) {
    SerialQueue queue("test.serial");
    std::promise<std::pair<bool, bool>> answer;
    queue.post([&] {
        bool ran = false;
        // Waiting on the queue from its own worker could never finish, so the queue answers false
        // and the task has not run by the time it returns.
        bool waited = queue.postAndWait([&] { ran = true; });
        EXPECT_TRUE(queue.isCurrent());
        answer.set_value({waited, ran});
    });
    // The worker hands both flags back through the promise, so the test thread checks them only
    // after the task has finished.
    auto [waited, ran] = answer.get_future().get();
    EXPECT_FALSE(waited);
    EXPECT_FALSE(ran);
    // isCurrent is true only while running on the queue's worker, so it is false here on the test
    // thread.
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueueTests, DestructionRunsWhatWasPosted) {
    std::atomic<int> ran{0};
    {
        SerialQueue queue("test.serial");
        for (int i = 0; i < 10; ++i) {
            queue.post([&] { ++ran; });
        }
    }
    // The destructor ran all ten pending tasks before returning, so the count is complete once the
    // block has closed.
    EXPECT_EQ(ran.load(), 10);
}

TEST(SerialQueueTests, ATaskMayReleaseTheLastOwnerOfItsQueue) {
    auto queue = std::make_shared<SerialQueue>("test.serial");
    std::promise<void> released;
    std::promise<void> done;
    // The task holds its own shared copy of the queue and blocks on `released` until the test has
    // dropped its copy, which makes the task's copy the last owner.
    queue->post([owner = queue, released = released.get_future().share(), &done]() mutable {
        released.wait();
        owner.reset(); // the queue is destroyed on its own worker
        done.set_value();
    });
    queue.reset();
    released.set_value();
    // Waiting on `done` keeps both promises alive until the task has used them.
    done.get_future().wait();
}

} // namespace
