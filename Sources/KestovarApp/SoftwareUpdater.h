#pragma once

#include "KestovarCore/UpdatePresentation.h"

#include <QObject>

// The software updater. There is no update framework here, so it reports
// itself disabled and no check ever finds an update; the presentation rule and
// the status menu's mark are kept so the shell needs no special case.
// Main thread only.
class SoftwareUpdater : public QObject {
    Q_OBJECT
public:
    explicit SoftwareUpdater(QObject* parent = nullptr);

    bool isEnabled() const { return false; }
    bool hasUpdateAvailable() const { return m_hasUpdateAvailable; }

    // Whether the update window should show an update found by a scheduled check.
    bool shouldShowScheduledUpdate(bool immediateFocus) const;
    // The update window will not show the update: the status menu marks it instead.
    void willNotShowScheduledUpdate();
    void userGaveUpdateAttention();
    void updateSessionEnded();

signals:
    void hasUpdateAvailableChanged(bool available);

private:
    void setHasUpdateAvailable(bool available);

    bool m_hasUpdateAvailable = false;
};
