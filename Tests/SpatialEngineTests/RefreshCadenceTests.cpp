/*
 * Checks that RefreshCadence picks the shorter interval only while a topology change is recent,
 * that SpatialConfiguration equality covers its fields, and which values the
 * WorkspaceConfiguration factories give for each bubble size.
 */
#include "SpatialEngine/RefreshCadence.h"
#include "SpatialEngine/SpatialConfiguration.h"
#include "SpatialEngine/WorkspaceConfiguration.h"

#include "SpatialTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(RefreshCadenceTests, ActiveForFiveSecondsAfterATopologyChange) {
    const RefreshCadence cadence{400ms, 2000ms, 5};
    // Putting now 1000 hours after the epoch keeps now - 60s a valid time point.
    const Clock::TimePoint now{std::chrono::hours(1000)};
    struct Case {
        std::optional<Clock::TimePoint> lastChange;
        std::chrono::milliseconds expected;
    };
    // 4900 ms ago still counts as recent but exactly 5000 ms does not, so the five-second window
    // excludes its end.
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

TEST(WorkspaceConfigurationTests, OnlyTheChipFollowsTheBubbleSize) {
    KestovarSettings settings;
    settings.bubbleSize = KestovarSettings::BubbleSize::medium;
    const auto medium = WorkspaceConfiguration::planner(settings);
    EXPECT_EQ(medium, standardConfiguration(280));
    settings.bubbleSize = KestovarSettings::BubbleSize::large;
    auto large = WorkspaceConfiguration::planner(settings);
    EXPECT_EQ(large.chipWidth, 340);
    EXPECT_EQ(large.chipHeight, 340);
    // Setting the chip sides back to 280 shows that the bubble size changes no other field.
    large.chipWidth = large.chipHeight = 280;
    EXPECT_EQ(large, medium);
    settings.bubbleSize = KestovarSettings::BubbleSize::small;
    EXPECT_EQ(WorkspaceConfiguration::planner(settings).chipWidth, 220);

    EXPECT_EQ(WorkspaceConfiguration::stabilizer().minimumResidenceDuration, 1.5);
    EXPECT_EQ(WorkspaceConfiguration::stabilizer().hysteresisScoreThreshold, 10);
    EXPECT_EQ(WorkspaceConfiguration::refreshCadence(), (RefreshCadence{400ms, 2000ms, 5}));
}
