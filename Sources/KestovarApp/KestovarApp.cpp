#include "KestovarApp/KestovarApp.h"

#include "KestovarApp/TrayApp.h"

#include <QApplication>

int KestovarApp::main(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Kestovar"));
    // The app lives in the tray; closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    TrayApp tray;
    tray.show();
    return application.exec();
}
