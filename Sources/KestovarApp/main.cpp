/*
 * Refuses to start without a graphical session, then has diagnostics build the application object
 * with crash capture and runs the app on it until the user quits.
 */
#include "KestovarApp/Diagnostics/Diagnostics.h"
#include "KestovarApp/KestovarApp.h"
#include "KestovarApp/KestovarApplication.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    // Checked first: without a display the application object cannot be made.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "kestovar: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    std::unique_ptr<KestovarApplication> application = Diagnostics::startCapturing(argc, argv);
    return KestovarApp::main(*application);
}
