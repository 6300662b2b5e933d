#pragma once

// The rail side the planner favours with a small score bonus.
enum class RailSide { left, right };

// Sizes, margins and thresholds of the planner and the stabiliser. Lengths in
// points, times in seconds. There are deliberately no defaults: the workspace
// coordinator supplies every value from the settings of the moment.
struct SpatialConfiguration {
    double outerMargin;
    double windowClearance;
    double railWidth;
    double railPreferredHeight;
    double railMinimumHeight;
    double islandWidth;
    double islandHeight;
    double chipWidth;
    double chipHeight;
    double minimumResidenceDuration;
    double hysteresisScoreThreshold;
    RailSide preferredRailSide;

    friend bool operator==(const SpatialConfiguration&, const SpatialConfiguration&) = default;
};
