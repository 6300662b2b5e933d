/*
 * Gives the `_NET_WM_WINDOW_TYPE_*` atom name for each window type, with one case per enumerator.
 */
#include "ScreenTopology/X11ClientWindow.h"

std::string_view ewmhWindowTypeName(EwmhWindowType type) {
    // There is no default case, so a compiler that checks switch coverage can warn when a new
    // enumerator is left out.
    switch (type) {
    case EwmhWindowType::desktop:
        return "_NET_WM_WINDOW_TYPE_DESKTOP";
    case EwmhWindowType::dock:
        return "_NET_WM_WINDOW_TYPE_DOCK";
    case EwmhWindowType::toolbar:
        return "_NET_WM_WINDOW_TYPE_TOOLBAR";
    case EwmhWindowType::menu:
        return "_NET_WM_WINDOW_TYPE_MENU";
    case EwmhWindowType::utility:
        return "_NET_WM_WINDOW_TYPE_UTILITY";
    case EwmhWindowType::splash:
        return "_NET_WM_WINDOW_TYPE_SPLASH";
    case EwmhWindowType::dialog:
        return "_NET_WM_WINDOW_TYPE_DIALOG";
    case EwmhWindowType::dropdownMenu:
        return "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU";
    case EwmhWindowType::popupMenu:
        return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    case EwmhWindowType::tooltip:
        return "_NET_WM_WINDOW_TYPE_TOOLTIP";
    case EwmhWindowType::notification:
        return "_NET_WM_WINDOW_TYPE_NOTIFICATION";
    case EwmhWindowType::combo:
        return "_NET_WM_WINDOW_TYPE_COMBO";
    case EwmhWindowType::dnd:
        return "_NET_WM_WINDOW_TYPE_DND";
    case EwmhWindowType::normal:
        return "_NET_WM_WINDOW_TYPE_NORMAL";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; it then
    // yields an empty view.
    return {};
}
