/*
 * Builds spatial configurations that share one set of margins, rail, island and hysteresis values
 * and differ only in the chip side. The planner takes the chip side from the user's bubble size,
 * while the stabilizer always uses the medium size. The refresh cadence is also fixed here.
 */
#include "SpatialEngine/WorkspaceConfiguration.h"

namespace {

SpatialConfiguration withChip(double side) {
    return SpatialConfiguration{
        .outerMargin = 12,
        .windowClearance = 8,
        .railWidth = 220,
        .railPreferredHeight = 360,
        .railMinimumHeight = 220,
        .islandWidth = 340,
        .islandHeight = 76,
        .chipWidth = side,
        .chipHeight = side,
        .minimumResidenceDuration = 1.5,
        .hysteresisScoreThreshold = 10,
        .preferredRailSide = RailSide::right,
    };
}

} // namespace

namespace WorkspaceConfiguration {

SpatialConfiguration planner(const KestovarSettings& settings) {
    return withChip(panelSide(settings.bubbleSize));
}

SpatialConfiguration stabilizer() {
    return withChip(panelSide(KestovarSettings::BubbleSize::medium));
}

RefreshCadence refreshCadence() {
    using namespace std::chrono_literals;
    return RefreshCadence{400ms, 2000ms, 5};
}

} // namespace WorkspaceConfiguration
