#include "KestovarCore/Diagnostics/CrashCapture.h"
#include "KestovarCore/Diagnostics/CrashReportText.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

// A long reason with paths and quotes, redacted into the exception block's room.
void BM_RedactLongReason(benchmark::State& state) {
    std::string reason;
    while (reason.size() < 4000) {
        reason += "cannot decode \"field\" of /home/ada/.config/kestovar/state.json near 'x': ";
    }
    const CrashReportText::PersonalPaths paths{"/home/ada", "/tmp"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CrashReportText::redacted(reason, CrashReportText::kReasonLimit, paths));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reason.size()));
}
BENCHMARK(BM_RedactLongReason);

// What remembering adds to every throw: the stack and one rendering of the text.
void BM_ThrowAndCatchWhileRemembering(benchmark::State& state) {
    CrashCapture::installExceptionPreprocessor();
    for (auto _ : state) {
        try {
            throw std::runtime_error("settings \"document\" at /home/ada/.config/kestovar is damaged");
        } catch (const std::exception& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(BM_ThrowAndCatchWhileRemembering);

} // namespace
