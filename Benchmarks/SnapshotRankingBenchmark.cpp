#include "ModuleKit/SnapshotPrioritizer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

// Fifty snapshots with many equal scores, so every tie-break runs.
static void BM_RankFiftySnapshots(benchmark::State& state) {
    const Clock::TimePoint now = Clock::TimePoint{} + 1'000'000s;
    std::vector<ModuleSnapshot> snapshots;
    for (int i = 0; i < 50; ++i) {
        ModuleSnapshot s;
        s.id = "kestovar.module." + std::to_string((i * 37) % 50);
        s.state = allCases<ModuleState>()[static_cast<std::size_t>(i % 6)];
        s.priority = (i * 13) % 3 * 50 - 20;
        s.generatedAt = now - std::chrono::seconds(i % 4);
        if (i % 5 == 0) {
            s.ttl = ModuleSnapshot::Seconds(2.5);
        }
        s.variants.compact = {"Title", "42%", "cpu"};
        snapshots.push_back(std::move(s));
    }
    SnapshotPrioritizer prioritizer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prioritizer.rank(snapshots, now));
    }
}
BENCHMARK(BM_RankFiftySnapshots)->Unit(benchmark::kMicrosecond);
