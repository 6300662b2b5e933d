/*
 * Names the process that owns the X server's active client window, using its class name or else
 * its instance name; `ownProcessID` is this process's ID from `getpid`.
 */
#include "WindowObservation/EwmhFrontmostApplicationSource.h"

#include "ScreenTopology/X11Connection.h"

#include <unistd.h>

std::optional<FrontmostApplication> EwmhFrontmostApplicationSource::frontmostApplication() const {
    if (!m_x11) {
        return std::nullopt;
    }
    auto client = m_x11->activeClient();
    if (!client) {
        return std::nullopt;
    }
    return FrontmostApplication{
        .processID = static_cast<std::int32_t>(*client->pid),
        .localizedName = client->wmClassClass ? client->wmClassClass : client->wmClassName,
    };
}

std::int32_t EwmhFrontmostApplicationSource::ownProcessID() const {
    return static_cast<std::int32_t>(::getpid());
}
