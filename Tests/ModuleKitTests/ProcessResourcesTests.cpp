/*
 * Tests the CPU percentage calculation between two samples and the identity of a RunningProcess,
 * where a reused pid must count as a different process.
 */
#include "ModuleKit/ProcessResources.h"
#include "ModuleKit/RunningProcess.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace {

TEST(ProcessResourcesTests, CpuPercent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The result is the change in CPU seconds divided by the elapsed time, times 100: (3 − 1) / 1
    // gives 200 and (1.1 − 1) / 0.2 gives 50.
    EXPECT_EQ(ProcessResources::cpuPercent(1, 3, 1), 200.0);
    const auto shortest = ProcessResources::cpuPercent(1, 1.1, 0.2);
    ASSERT_TRUE(shortest.has_value());
    EXPECT_NEAR(*shortest, 50, 1e-9);
    // An elapsed time below 0.2 gives nullopt, and so do a counter that went down and any NaN
    // argument.
    EXPECT_EQ(ProcessResources::cpuPercent(1, 2, 0.19), std::nullopt);
    EXPECT_EQ(ProcessResources::cpuPercent(5, 2, 1), std::nullopt); // a reused pid
    EXPECT_EQ(ProcessResources::cpuPercent(nan, 2, 1), std::nullopt);
    EXPECT_EQ(ProcessResources::cpuPercent(1, nan, 1), std::nullopt);
    EXPECT_EQ(ProcessResources::cpuPercent(1, 2, nan), std::nullopt);
    EXPECT_EQ(ProcessResources::cpuPercent(2, 2, 4), 0.0);
}

TEST(RunningProcessTests, AReusedPidIsAnotherIdentity) {
    using namespace std::chrono_literals;
    const std::chrono::system_clock::time_point t0{1000s};
    const RunningProcess first{42, 1, t0, {"claude"}};
    const RunningProcess again{42, 7, t0, {}};
    const RunningProcess reused{42, 1, t0 + 1us, {"claude"}};

    // The identity uses the pid and the start time. The parent (1 or 7) and the command list play
    // no part, but a start only 1 µs later makes a new identity.
    EXPECT_EQ(first.identity(), again.identity());
    EXPECT_NE(first.identity(), reused.identity());
    std::unordered_set<RunningProcess::Identity> seen{first.identity()};
    EXPECT_TRUE(seen.contains(again.identity()));
    EXPECT_FALSE(seen.contains(reused.identity()));
}

} // namespace
