#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Return addresses of the running thread and their symbol lines. Symbol lines
// name each module by its file name only, never its folder.
namespace CrashStack {

constexpr std::size_t kFrameLimit = 64;

// Fills `into` with the caller's return addresses, innermost first, leaving
// out this function and `skip` more frames. No heap use after the first call.
std::size_t capture(std::uintptr_t* into, std::size_t capacity, std::size_t skip) noexcept;

// One line per address: index, module, address, symbol and offset.
std::vector<std::string> symbols(std::span<const std::uintptr_t> addresses);

// "3   libQt6Core.so.6                0x00007f0c2a3b1c40 QObject::event(QEvent*) + 36"; without a
// symbol the offset is counted from the module's start.
std::string symbolLine(std::size_t index, std::string_view modulePath, std::uintptr_t address,
                       std::optional<std::string_view> symbol, std::uintptr_t offset);

// "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6" -> "libQt6Core.so.6"; "???" when empty.
std::string_view moduleBaseName(std::string_view path);

} // namespace CrashStack
