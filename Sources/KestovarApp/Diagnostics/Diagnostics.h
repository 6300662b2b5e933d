#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

class DiagnosticLogger;
class KestovarApplication;

// The application side of diagnostics.
namespace Diagnostics {

constexpr std::string_view kCaptureQueueLabel = "app.thekestovar.diagnostics";
constexpr std::int64_t kSinkSizeLimit = 1'000'000; // bytes
constexpr std::int64_t kSinkPendingLimit = 2000;   // lines

// The first thing the process does, before any window, store or monitor: opens
// the log file and attaches it to the shared logger, installs crash capture
// and makes the process's application object. Without a log file there is no
// signal marker; the exception hooks are installed in any case.
std::unique_ptr<KestovarApplication> startCapturing(int& argc, char** argv);
// The same with the logs folder and logger given.
std::unique_ptr<KestovarApplication>
startCapturing(int& argc, char** argv, const std::filesystem::path& logsDirectory, DiagnosticLogger& logger);

} // namespace Diagnostics
