#pragma once

#include "KestovarCore/Diagnostics/CrashReportText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The texts the crash signal handler writes. `signalName` and `render` are
// async-signal-safe: no allocation, no locks, digits written in place.
namespace CrashMarker {

constexpr std::size_t kCapacity = 96;
constexpr std::size_t kLastExceptionCapacity = 2048;
constexpr std::size_t kLastExceptionReasonLimit = 800; // bytes of redacted reason
constexpr std::size_t kLastExceptionAddressLimit = 24;

// "SIGSEGV" and the like for the captured signals (Linux numbers); "other" else.
const char* signalName(int signal) noexcept;

// "epoch=<seconds> crash error signal name=<name> number=<n>\n", cut at
// `capacity`; whenever anything is written the last byte is a line feed.
// Returns the bytes written.
std::size_t render(int signal, std::int64_t epoch, char* into, std::size_t capacity) noexcept;

// "  last exception thrown at <thrownAt> (it may have been caught): <name>: "
// with "other" for a name that is not safe to log.
std::string lastExceptionHead(std::string_view thrownAt, std::string_view name);
// "\n  addresses: 0x1a2b 0x3c4d ...\n" with the first 24 addresses.
std::string lastExceptionTail(std::span<const std::uintptr_t> addresses);
// The head, at most 800 bytes of redacted reason, and the tail when it fits.
std::size_t renderLastException(std::string_view head, std::optional<std::string_view> reason,
                                std::string_view tail, char* into, std::size_t capacity,
                                const CrashReportText::PersonalPaths& paths = {});

} // namespace CrashMarker
