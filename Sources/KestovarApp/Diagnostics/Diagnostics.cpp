/*
 * Starts diagnostics at process start. It opens the size-limited log file on its own serial queue,
 * attaches it to the logger and arms the signal marker on its descriptor. It then installs the
 * exception hooks around the construction of the application object. The one-argument overload
 * uses the default logs folder and the shared logger.
 */
#include "KestovarApp/Diagnostics/Diagnostics.h"

#include "KestovarApp/KestovarApplication.h"
#include "KestovarCore/Diagnostics/CrashCapture.h"
#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"
#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"
#include "KestovarCore/Diagnostics/SerialQueue.h"
#include "KestovarCore/XdgPaths.h"

namespace Diagnostics {

std::unique_ptr<KestovarApplication> startCapturing(int& argc, char** argv) {
    return startCapturing(argc, argv,
                          DiagnosticFileSink::defaultDirectory(XdgPaths::fromProcessEnvironment()),
                          DiagnosticLogger::shared());
}

std::unique_ptr<KestovarApplication>
startCapturing(int& argc, char** argv, const std::filesystem::path& logsDirectory, DiagnosticLogger& logger) {
    auto queue = std::make_shared<SerialQueue>(std::string(kCaptureQueueLabel));
    std::shared_ptr<DiagnosticFileSink> sink = DiagnosticFileSink::open(
        logsDirectory, kSinkSizeLimit, kSinkPendingLimit, std::move(queue), logger.systemLog());
    // The sink is null when the file could not be opened; logging then goes on without a file, and
    // no signal marker is set.
    if (sink) {
        // The descriptor is read before the sink is moved into the logger, because the pointer is
        // empty after the move.
        const int descriptor = sink->descriptor();
        logger.attach(std::move(sink));
        CrashCapture::installSignalMarker(descriptor);
    }
    // The preprocessor is installed before the application object exists and the
    // uncaught-exception handler after it, so the application's own construction is covered by the
    // first hook only.
    CrashCapture::installExceptionPreprocessor();
    auto application =
        std::make_unique<KestovarApplication>(argc, argv, logger, CrashExceptionDeduplicator::shared());
    CrashCapture::installUncaughtExceptionHandler();
    return application;
}

} // namespace Diagnostics
