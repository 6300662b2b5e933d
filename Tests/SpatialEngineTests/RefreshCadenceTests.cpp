#include "SpatialEngine/RefreshCadence.h"
#include "SpatialEngine/SpatialConfiguration.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RefreshCadenceTests, ActiveForFiveSecondsAfterATopologyChange) {
    const RefreshCadence cadence{400ms, 2000ms, 5};
    const Clock::TimePoint now{std::chrono::hours(1000)};
    struct Case {
        std::optional<Clock::TimePoint> lastChange;
        std::chrono::milliseconds expected;
    };
    const Case cases[] = {
        {std::nullopt, 400ms}, {now - 4900ms, 400ms}, {now - 5000ms, 2000ms},
        {now - 60s, 2000ms},   {now + 10s, 400ms}, // a change "in the future" is recent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cadence.interval(now, c.lastChange), c.expected);
    }
}

TEST(SpatialConfigurationTests, EqualityComparesEveryField) {
    EXPECT_EQ(standardConfiguration(), standardConfiguration());
    EXPECT_NE(standardConfiguration(280), standardConfiguration(340));
    auto left = standardConfiguration();
    left.preferredRailSide = RailSide::left;
    EXPECT_NE(left, standardConfiguration());
}
