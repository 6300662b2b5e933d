#include "BuiltInModules/UsageMeter/PermissionRiskFloor.h"
#include "SurfaceKit/PlanMarkdown.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_RiskFloorLongCommand(benchmark::State& state) {
    std::string command;
    while (command.size() < 16 * 1024) {
        command += "cd build && FOO=1 sudo rm -rf ./out \"$(git rev-parse HEAD)\" | bash -c 'git push -f' ; ";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PermissionRiskFloor::assess(command, "/home/me/proj"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * command.size()));
}
BENCHMARK(BM_RiskFloorLongCommand)->Unit(benchmark::kMicrosecond);

static void BM_PlanMarkdownThousandLines(benchmark::State& state) {
    std::string plan;
    for (int i = 0; i < 100; ++i) {
        plan +=
            "## Step\n\nSome *text* here\nand more.\n\n- item\n  - nested\n1. one\n> quote\n```\ncode\n```\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanMarkdown::blocks(plan));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plan.size()));
}
BENCHMARK(BM_PlanMarkdownThousandLines)->Unit(benchmark::kMicrosecond);
