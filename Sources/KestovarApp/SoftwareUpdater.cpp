/*
 * Keeps the single "update available" flag behind the status menu's mark. A scheduled update the
 * window will not show sets it; the user's attention or the end of an update session clears it.
 */
#include "KestovarApp/SoftwareUpdater.h"

SoftwareUpdater::SoftwareUpdater(QObject* parent) : QObject(parent) {}

bool SoftwareUpdater::shouldShowScheduledUpdate(bool immediateFocus) const {
    return decideUpdatePresentation(immediateFocus) == UpdatePresentation::showWindow;
}

void SoftwareUpdater::willNotShowScheduledUpdate() {
    setHasUpdateAvailable(true);
}

void SoftwareUpdater::userGaveUpdateAttention() {
    setHasUpdateAvailable(false);
}

void SoftwareUpdater::updateSessionEnded() {
    setHasUpdateAvailable(false);
}

// Emits only on a real change, so two session ends in a row send at most one signal.
void SoftwareUpdater::setHasUpdateAvailable(bool available) {
    if (m_hasUpdateAvailable == available) {
        return;
    }
    m_hasUpdateAvailable = available;
    emit hasUpdateAvailableChanged(available);
}
