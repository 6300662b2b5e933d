#pragma once

#include "KestovarCore/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The first type of `_NET_WM_WINDOW_TYPE` that we know, in the window's order of preference.
enum class EwmhWindowType {
    desktop,
    dock,
    toolbar,
    menu,
    utility,
    splash,
    dialog,
    dropdownMenu,
    popupMenu,
    tooltip,
    notification,
    combo,
    dnd,
    normal,
};

// The atom's name, e.g. "_NET_WM_WINDOW_TYPE_NORMAL".
std::string_view ewmhWindowTypeName(EwmhWindowType type);

// The states of `_NET_WM_STATE` that the readers use.
struct EwmhWindowStates {
    bool fullScreen = false;
    bool hidden = false; // minimised, or on a desktop that is not shown
    bool above = false;
    bool below = false;

    friend bool operator==(const EwmhWindowStates&, const EwmhWindowStates&) = default;
};

// What the X server holds about one client window; each member is absent when
// its property is missing or malformed (or the window vanished meanwhile).
struct X11ClientWindow {
    std::uint32_t window = 0;
    std::optional<std::uint32_t> pid;         // _NET_WM_PID
    std::optional<std::string> wmClassName;   // WM_CLASS instance
    std::optional<std::string> wmClassClass;  // WM_CLASS class
    std::optional<std::string> name;          // _NET_WM_NAME
    std::optional<std::string> windowRole;    // WM_WINDOW_ROLE
    std::optional<Rect> frame;                // root pixels, decorations included
    std::optional<EwmhWindowStates> states;   // _NET_WM_STATE
    std::optional<EwmhWindowType> windowType; // _NET_WM_WINDOW_TYPE
    std::optional<double> opacity;            // _NET_WM_WINDOW_OPACITY, 0 to 1
    std::optional<bool> isViewable;           // mapped, and every ancestor too

    friend bool operator==(const X11ClientWindow&, const X11ClientWindow&) = default;
};
