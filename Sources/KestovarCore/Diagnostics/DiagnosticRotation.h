#pragma once

#include <cstdint>
#include <string_view>

// The two log files and when the current one is moved aside; shared with
// the archive and the export.
namespace DiagnosticRotation {

constexpr std::string_view kCurrentFileName = "kestovar.log";
constexpr std::string_view kPreviousFileName = "kestovar.1.log";
constexpr std::int64_t kDefaultLimit = 1'000'000; // bytes

// An empty file takes any text, however long.
constexpr bool shouldRotate(std::int64_t currentSize, std::int64_t incoming, std::int64_t limit) {
    return currentSize >= 1 && currentSize + incoming > limit;
}

} // namespace DiagnosticRotation
