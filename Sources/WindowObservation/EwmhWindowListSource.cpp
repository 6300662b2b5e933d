/*
 * Gets the window stacking list from the X connection, reverses it to front-to-back order, reads
 * each client, and converts them with `EwmhWindowEntry`. A fresh root-space mapping is asked for
 * on each read.
 */
#include "WindowObservation/EwmhWindowListSource.h"

#include "ScreenTopology/X11Connection.h"
#include "WindowObservation/EwmhWindowEntry.h"

#include <algorithm>
#include <utility>

EwmhWindowListSource::EwmhWindowListSource(const X11Connection* x11, RootSpaceProvider rootSpace)
    : m_x11(x11), m_rootSpace(std::move(rootSpace)) {}

std::optional<std::vector<WindowListEntry>> EwmhWindowListSource::windowList() const {
    if (!m_x11) {
        return std::nullopt;
    }
    auto stacking = m_x11->clientListStacking();
    // A missing stacking property gives no list, which is not the same as an empty list.
    if (!stacking) {
        return std::nullopt;
    }
    // Stored bottom to top.
    std::reverse(stacking->begin(), stacking->end());
    return EwmhWindowEntry::entries(m_x11->readClients(*stacking), m_rootSpace());
}
