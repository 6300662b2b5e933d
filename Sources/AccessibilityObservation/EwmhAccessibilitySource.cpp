#include "AccessibilityObservation/EwmhAccessibilitySource.h"

#include "ScreenTopology/X11Connection.h"

#include <utility>

EwmhAccessibilitySource::EwmhAccessibilitySource(const X11Connection* x11, RootSpaceProvider rootSpace)
    : m_x11(x11), m_rootSpace(std::move(rootSpace)) {}

AccessibilityWindowAttributes EwmhAccessibilitySource::attributes(const X11ClientWindow& client,
                                                                  const RootSpaceMapping& rootSpace) {
    AccessibilityWindowAttributes result;
    if (client.frame) {
        const Rect frame = rootSpace.toSnapshot(*client.frame);
        result.position = frame.origin();
        result.size = frame.size();
    }
    result.title = client.name;
    if (client.states) {
        result.isMinimized = client.states->hidden;
        result.isFullScreen = client.states->fullScreen;
    }
    if (client.windowType) {
        result.role = std::string(ewmhWindowTypeName(*client.windowType));
    }
    result.subrole = client.windowRole;
    return result;
}

std::optional<AccessibilityWindowAttributes>
EwmhAccessibilitySource::focusedWindow(std::int32_t processID) const {
    if (!m_x11) {
        return std::nullopt;
    }
    const auto client = m_x11->activeClient();
    if (!client || std::int32_t(*client->pid) != processID) {
        return std::nullopt;
    }
    return attributes(*client, m_rootSpace());
}

std::optional<AccessibilityWindowAttributes>
EwmhAccessibilitySource::mainWindow(std::int32_t processID) const {
    if (!m_x11) {
        return std::nullopt;
    }
    auto stacking = m_x11->clientListStacking();
    if (!stacking) {
        return std::nullopt;
    }
    const auto clients = m_x11->readClients(*stacking);
    // Stored bottom to top; the frontmost comes last.
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        if (it->pid && std::int32_t(*it->pid) == processID) {
            return attributes(*it, m_rootSpace());
        }
    }
    return std::nullopt;
}
