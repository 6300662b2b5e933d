#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/DiagnosticRotation.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

void logInfo(DiagnosticLogger& logger, std::int64_t n) {
    logger.log(
        DiagnosticLevel::info, DiagnosticCategory::monitor, "refresh",
        {{"source", "usage"}, {"n", DiagnosticValue::count(n)}, {"took", DiagnosticValue::milliseconds(12)}});
}

// The caller's cost: message, timestamp, ring.
void BM_InfoLineToTheRing(benchmark::State& state) {
    DiagnosticLogger logger(nullptr, DiagnosticTimeZone::local());
    std::int64_t n = 0;
    for (auto _ : state) {
        logInfo(logger, ++n);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InfoLineToTheRing);

// Ring and file with the program's limits; flushing every 1,000 lines keeps
// the queue from dropping, so the rate includes the disk writes and rotations.
void BM_InfoLineToTheRingAndTheFile(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "kestovar-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto sink = DiagnosticFileSink::open(folder, DiagnosticRotation::kDefaultLimit, 2000,
                                             std::make_shared<SerialQueue>("bench.diagnostics"), nullptr);
        DiagnosticLogger logger(nullptr, DiagnosticTimeZone::local());
        logger.attach(sink);
        std::int64_t n = 0;
        for (auto _ : state) {
            logInfo(logger, ++n);
            if (n % 1000 == 0) {
                sink->flush();
            }
        }
        sink->flush();
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InfoLineToTheRingAndTheFile);

// What a hot path pays for a debug line while verbose logging is off.
void BM_DroppedDebugLine(benchmark::State& state) {
    DiagnosticLogger logger(nullptr, DiagnosticTimeZone::local());
    for (auto _ : state) {
        logger.log(DiagnosticLevel::debug, DiagnosticCategory::panel, "measure", [] {
            return DiagnosticFields{{"size", DiagnosticValue::size(320, 180)}};
        });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DroppedDebugLine);

} // namespace
