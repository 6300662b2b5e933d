#pragma once

#include "WindowObservation/WindowListEntry.h"
#include "WindowObservation/WindowReadResult.h"

#include <cstdint>
#include <optional>
#include <vector>

// Which window-list entries count as ordinary, visible, reasonably large
// windows of other processes.
namespace WindowEntryRules {

inline constexpr double kMinimumWidth = 80;
inline constexpr double kMinimumHeight = 60;
inline constexpr double kMinimumAlpha = 0.05; // must be exceeded

// The record of an entry that passes every rule; nothing for any other.
std::optional<WindowSnapshot> snapshot(const WindowListEntry& entry, std::int32_t excludingPID);

// Entries front to back; the active window is the first record owned by `frontmostPID`.
WindowReadResult apply(const std::vector<WindowListEntry>& entries, std::optional<std::int32_t> frontmostPID,
                       std::int32_t excludingPID);

} // namespace WindowEntryRules
