#pragma once

#include "ScreenTopology/RootSpaceMapping.h"
#include "ScreenTopology/X11ClientWindow.h"
#include "WindowObservation/WindowListEntry.h"

#include <cstdint>
#include <optional>
#include <vector>

// Turns EWMH client windows into window-list entries.
namespace EwmhWindowEntry {

// Window levels: only `kNormalLayer` windows are ordinary document windows.
inline constexpr std::int64_t kBelowLayer = -1;
inline constexpr std::int64_t kNormalLayer = 0;
inline constexpr std::int64_t kFloatingLayer = 3;
inline constexpr std::int64_t kDockLayer = 20;
inline constexpr std::int64_t kPopUpLayer = 101;

// From the window type, then the kept-above or kept-below state.
std::int64_t layer(std::optional<EwmhWindowType> type, const std::optional<EwmhWindowStates>& states);

// Nothing for a desktop element (the desktop window itself).
std::optional<WindowListEntry> entry(const X11ClientWindow& client, const RootSpaceMapping& rootSpace);

// Clients front to back, desktop elements left out.
std::vector<WindowListEntry> entries(const std::vector<X11ClientWindow>& frontToBack,
                                     const RootSpaceMapping& rootSpace);

} // namespace EwmhWindowEntry
