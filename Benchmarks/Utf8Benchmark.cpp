#include "KestovarCore/Utf8.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A mebibyte of command output: mostly valid text, optionally with a broken
// sequence in every line (the slow path).
std::string commandOutput(bool damaged) {
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "2025-03-04T09:15:02Z build caf\u00e9 \u2713 step finished";
        text += damaged ? "\xE2\x82\n" : "\n";
    }
    return text;
}

} // namespace

static void BM_Utf8RepairValidMebibyte(benchmark::State& state) {
    std::string text = commandOutput(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utf8::repair(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8RepairValidMebibyte)->Unit(benchmark::kMillisecond);

static void BM_Utf8RepairDamagedMebibyte(benchmark::State& state) {
    std::string text = commandOutput(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Utf8::repair(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Utf8RepairDamagedMebibyte)->Unit(benchmark::kMillisecond);
