#include "WindowObservation/EwmhFrontmostApplicationSource.h"

#include "ScreenTopology/X11Connection.h"

#include <unistd.h>

std::optional<FrontmostApplication> EwmhFrontmostApplicationSource::frontmostApplication() const {
    if (!m_x11) {
        return std::nullopt;
    }
    const auto active = m_x11->activeWindow();
    if (!active) {
        return std::nullopt;
    }
    const auto clients = m_x11->readClients({*active});
    // Without a process id the window cannot be tied to an application.
    if (clients.empty() || !clients.front().pid) {
        return std::nullopt;
    }
    const X11ClientWindow& client = clients.front();
    return FrontmostApplication{
        .processID = static_cast<std::int32_t>(*client.pid),
        .localizedName = client.wmClassClass ? client.wmClassClass : client.wmClassName,
    };
}

std::int32_t EwmhFrontmostApplicationSource::ownProcessID() const {
    return static_cast<std::int32_t>(::getpid());
}
