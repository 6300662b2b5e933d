/*
 * Maps EWMH client windows to window-list entries. Each entry takes a layer from the window's type
 * and kept-above or kept-below state, bounds mapped into snapshot space, and an on-screen flag.
 * Desktop windows are left out, and the input order is preserved.
 */
#include "WindowObservation/EwmhWindowEntry.h"

namespace EwmhWindowEntry {

// The type decides first; only dialog, normal and untyped windows look at their states, and
// kept-above wins over kept-below. A utility window that is kept below is still floating.
std::int64_t layer(std::optional<EwmhWindowType> type, const std::optional<EwmhWindowStates>& states) {
    switch (type.value_or(EwmhWindowType::normal)) {
    case EwmhWindowType::desktop:
        return kBelowLayer;
    case EwmhWindowType::dock:
        return kDockLayer;
    case EwmhWindowType::toolbar:
    case EwmhWindowType::menu:
    case EwmhWindowType::utility:
    case EwmhWindowType::splash:
        return kFloatingLayer;
    case EwmhWindowType::dropdownMenu:
    case EwmhWindowType::popupMenu:
    case EwmhWindowType::tooltip:
    case EwmhWindowType::notification:
    case EwmhWindowType::combo:
    case EwmhWindowType::dnd:
        return kPopUpLayer;
    case EwmhWindowType::dialog:
    case EwmhWindowType::normal:
        break;
    }
    if (states && states->above) {
        return kFloatingLayer;
    }
    if (states && states->below) {
        return kBelowLayer;
    }
    return kNormalLayer;
}

std::optional<WindowListEntry> entry(const X11ClientWindow& client, const RootSpaceMapping& rootSpace) {
    if (client.windowType == EwmhWindowType::desktop) {
        return std::nullopt;
    }
    WindowListEntry result;
    result.number = client.window;
    // With no PID the owner stays absent, and `WindowEntryRules::snapshot` later rejects the
    // entry.
    if (client.pid) {
        result.ownerPID = *client.pid;
    }
    // The class names the application ("Firefox"); the instance is the fallback.
    result.ownerName = client.wmClassClass ? client.wmClassClass : client.wmClassName;
    result.layer = layer(client.windowType, client.states);
    // With no frame the bounds stay absent, which also makes the rules reject the entry.
    if (client.frame) {
        result.bounds = rootSpace.toSnapshot(*client.frame);
    }
    result.alpha = client.opacity;
    // Minimised windows and those on another desktop stay in the client list.
    if (client.isViewable) {
        result.isOnScreen = *client.isViewable && !(client.states && client.states->hidden);
    }
    return result;
}

std::vector<WindowListEntry> entries(const std::vector<X11ClientWindow>& frontToBack,
                                     const RootSpaceMapping& rootSpace) {
    std::vector<WindowListEntry> result;
    result.reserve(frontToBack.size());
    for (const X11ClientWindow& client : frontToBack) {
        if (auto e = entry(client, rootSpace)) {
            result.push_back(std::move(*e));
        }
    }
    return result;
}

} // namespace EwmhWindowEntry
