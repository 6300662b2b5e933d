#include "KestovarApp/KestovarApp.h"

#include "KestovarApp/TrayApp.h"

#include "Settings/SettingsLaunch.h"

#include "KestovarCore/XdgPaths.h"

#include <QApplication>
#include <QFile>

int KestovarApp::main(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Kestovar"));
    // The app lives in the tray; closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The migration runs inside, before the store loads the document.
    const SettingsServices settings =
        SettingsLaunch::open(XdgPaths::fromProcessEnvironment(),
                             QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());

    TrayApp tray;
    tray.show();
    return application.exec();
}
