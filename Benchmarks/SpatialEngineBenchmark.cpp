#include "SpatialEngine/PlacementHistory.h"
#include "SpatialEngine/PlacementStabilizer.h"
#include "SpatialEngine/SpatialEngine.h"

#include <benchmark/benchmark.h>

namespace {

WorkspaceSnapshot twoDisplaysFortyWindows() {
    WorkspaceSnapshot snapshot;
    snapshot.displays = {
        DisplaySnapshot{
            "A", "Built-in", {0, 0, 1512, 982}, {0, 33, 1512, 949}, 2, true, Rect{656, 0, 200, 33}},
        DisplaySnapshot{
            "B", "External", {1512, -200, 2560, 1440}, {1512, -175, 2560, 1415}, 1, false, std::nullopt},
    };
    snapshot.activeDisplay = snapshot.displays[0];
    // Cascades of overlapping windows on both displays, front to back.
    for (std::uint32_t i = 0; i < 40; ++i) {
        WindowSnapshot window;
        window.id = i + 1;
        window.ownerName = "App";
        const bool onExternal = i % 2 == 1;
        const double offset = 37.0 * (i / 2);
        window.frame = onExternal ? Rect{1600 + offset * 1.3, -120 + offset, 900, 640}
                                  : Rect{40 + offset * 0.9, 60 + offset * 0.6, 700, 520};
        snapshot.windows.push_back(window);
    }
    snapshot.activeWindow = snapshot.windows.front();
    snapshot.cursorLocation = {400, 400};
    return snapshot;
}

// One pass of the workspace loop: plan and stabilise both displays, as every 0.4 s.
void BM_FullWorkspacePass(benchmark::State& state) {
    const SpatialConfiguration configuration{12, 8,   220, 360, 220, 340,
                                             76, 280, 280, 1.5, 10,  RailSide::right};
    const SpatialEngine engine{configuration};
    const PlacementStabilizer stabilizer{configuration};
    const WorkspaceSnapshot snapshot = twoDisplaysFortyWindows();
    const std::vector<std::string> targets{"A", "B"};
    PlacementHistory history;
    auto now = Clock::TimePoint{std::chrono::hours(1000)};
    for (auto _ : state) {
        now += std::chrono::milliseconds(400);
        benchmark::DoNotOptimize(
            history.makePlans(engine, stabilizer, snapshot, targets, PlacementMode::automatic, now));
    }
}
BENCHMARK(BM_FullWorkspacePass);

} // namespace
