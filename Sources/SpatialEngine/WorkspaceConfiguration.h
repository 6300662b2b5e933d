#pragma once

#include "KestovarCore/KestovarSettings.h"
#include "SpatialEngine/RefreshCadence.h"
#include "SpatialEngine/SpatialConfiguration.h"

// The values the workspace coordinator runs the placement engine with. Only
// the chip size follows the settings (the bubble's panel side); the rest is
// fixed, so the stabiliser's configuration never needs rebuilding.
namespace WorkspaceConfiguration {

SpatialConfiguration planner(const KestovarSettings& settings);
// The planner's values with the medium chip; the stabiliser never reads the chip size.
SpatialConfiguration stabilizer();
// 0.4 s while the topology changed in the last 5 s, else 2 s.
RefreshCadence refreshCadence();

} // namespace WorkspaceConfiguration
