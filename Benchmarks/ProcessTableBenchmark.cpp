#include "ModuleKit/AgentProcesses.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

// One full scan of the live process table, as the agent event store runs it
// at most once a second.
static void BM_LiveAgentScan(benchmark::State& state) {
    AgentProcesses processes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(processes.live(AgentProcesses::agentNames()));
    }
}
BENCHMARK(BM_LiveAgentScan);

static void BM_DescendantsOfInit(benchmark::State& state) {
    AgentProcesses processes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(processes.descendants(1));
    }
}
BENCHMARK(BM_DescendantsOfInit);

static void BM_EnvironmentValueOfSelf(benchmark::State& state) {
    AgentProcesses processes;
    const auto self = static_cast<std::int32_t>(::getpid());
    for (auto _ : state) {
        benchmark::DoNotOptimize(processes.environmentValue("TERM_PROGRAM", self));
    }
}
BENCHMARK(BM_EnvironmentValueOfSelf);
