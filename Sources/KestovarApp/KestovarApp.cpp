/*
 * Runs the tray application: opens the settings, sets up the X11 connection and the diagnostics
 * services, logs the launch, then runs the Qt event loop until quit. Every object the diagnostics
 * use lives on this stack frame, and the background pool is waited for before the frame ends.
 */
#include "KestovarApp/KestovarApp.h"

#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarApp/Diagnostics/LaunchNote.h"
#include "KestovarApp/Diagnostics/QtDiagnosticsDesktop.h"
#include "KestovarApp/QtScheduler.h"
#include "KestovarApp/TrayApp.h"

#include "Settings/SettingsLaunch.h"

#include "AccessibilityObservation/EwmhAccessibilityAuthorization.h"
#include "BuiltInModules/LocalServices/ShellCommandRunner.h"
#include "KestovarCore/Diagnostics/CrashReports.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/XdgPaths.h"
#include "ScreenTopology/X11Connection.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>

namespace {

// Falls back to "/tmp" when the system cannot name a temporary directory.
std::filesystem::path temporaryDirectory() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

} // namespace

int KestovarApp::main(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Kestovar"));
    // The app lives in the tray; closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The migration runs inside, before the store loads the document.
    const XdgPaths paths = XdgPaths::fromProcessEnvironment();
    // Opened before anything else so the verbose setting and the defaults are ready for the launch
    // note.
    const SettingsServices settings =
        SettingsLaunch::open(paths, QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());

    const std::unique_ptr<X11Connection> x11 = X11Connection::fromQtApplication();
    const EwmhAccessibilityAuthorization accessibility(x11.get());
    const SystemClock clock;
    QtScheduler scheduler;
    ShellCommandRunner commands;
    QtDiagnosticsDesktop desktop;
    // Declared after the objects its work refers to, so it is destroyed before them.
    QThreadPool diagnosticsPool; // waited for below, before anything its work uses is gone
    DiagnosticsServices diagnostics{
        DiagnosticLogger::shared(),
        clock,
        DiagnosticTimeZone::local(),
        accessibility,
        nullptr, // the agents' hook installers come with the hook pipeline
        nullptr,
        commands,
        scheduler,
        desktop,
        [&diagnosticsPool](DiagnosticsServices::Work work) { diagnosticsPool.start(std::move(work)); },
        BuildInfo::current(),
        DiagnosticFileSink::defaultDirectory(paths),
        CrashReports::defaultDirectory(paths),
        temporaryDirectory(),
    };
    // Returns at once; the previous-run checks run on the pool.
    Diagnostics::noteLaunch(settings.store->settings().verboseLogging, diagnostics, *settings.defaults);

    TrayApp tray;
    tray.show();
    const int status = application.exec();
    // Waiting here keeps the services, scheduler and defaults alive until every background task
    // has finished.
    diagnosticsPool.waitForDone();
    return status;
}
