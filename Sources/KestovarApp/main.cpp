#include "KestovarApp/TrayApp.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "kestovar: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestovar"));
    // The app lives in the tray; closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    TrayApp tray;
    tray.show();
    return app.exec();
}
