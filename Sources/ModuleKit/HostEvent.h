#pragma once

#include <array>

// What the host tells the modules. The workspace coordinator decides which
// events a refresh carries; the built-in modules answer every case alike.
enum class HostEvent {
    hostStarted,
    frontmostApplicationChanged,
    activeWindowChanged,
    displayChanged,
    layoutChanged,
    moduleDataChanged,
    refreshRequested,
};

inline constexpr std::array kAllHostEvents{
    HostEvent::hostStarted,         HostEvent::frontmostApplicationChanged,
    HostEvent::activeWindowChanged, HostEvent::displayChanged,
    HostEvent::layoutChanged,       HostEvent::moduleDataChanged,
    HostEvent::refreshRequested,
};
