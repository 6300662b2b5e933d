#include "BuiltInModules/UsageMeter/HookRequestReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A hook post whose JSON body is about `bodySize` bytes: a tool input with a
// long command, as a typical PreToolUse carries.
std::string hookPost(std::size_t bodySize) {
    std::string command;
    while (command.size() < bodySize)
        command += "git log --oneline --decorate | grep -v caf\u00e9 && ";
    const std::string body =
        R"({"session_id":"8f2c0a4e-1b7d-4c55-9e0f-3a6b2d1c9e77","hook_event_name":"PreToolUse",)"
        R"("cwd":"/home/dev/project","tool_name":"Bash","tool_input":{"command":")" +
        command + R"("}})";
    return "POST /event HTTP/1.1\r\nHost: 127.0.0.1:41234\r\nUser-Agent: curl/8.5.0\r\nAccept: */*\r\n"
           "X-Kestovar-Token: 5A0E6C1B-2D3F-4A5B-8C7D-9E0F1A2B3C4D\r\nX-Kestovar-Agent: 48213\r\n"
           "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nExpect: 100-continue\r\n\r\n" + body;
}

// Reads `bytes` as the connection would see them: at most 64 KiB per read.
void readRequest(const std::string& bytes) {
    HookRequestReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += 65'536) {
        auto progress = reader.append(std::string_view(bytes).substr(at, 65'536));
        benchmark::DoNotOptimize(progress);
    }
}

} // namespace

static void BM_HookRequestTypical(benchmark::State& state) {
    const auto bytes = hookPost(2048);
    for (auto _ : state)
        readRequest(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_HookRequestTypical);

static void BM_HookRequestMebibyte(benchmark::State& state) {
    const auto bytes = hookPost(1u << 20);
    for (auto _ : state)
        readRequest(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_HookRequestMebibyte)->Unit(benchmark::kMillisecond);
