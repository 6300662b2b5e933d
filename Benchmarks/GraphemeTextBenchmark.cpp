#include "KestovarCore/GraphemeText.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_GraphemeCountOneMebibyte(benchmark::State& state) {
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "Kestovar caf\u00e9 \U0001F468\u200D\U0001F469\u200D\U0001F467 line\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(GraphemeText::count(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GraphemeCountOneMebibyte)->Unit(benchmark::kMillisecond);
