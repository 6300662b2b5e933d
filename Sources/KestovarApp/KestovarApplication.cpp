/*
 * Sends every event through QApplication::notify inside a try block, so an exception escaping a
 * handler is first described and recorded by crash capture with the constructor's logger and
 * deduplicator, then rethrown unchanged. The two-argument constructor passes the shared logger and
 * deduplicator.
 */
#include "KestovarApp/KestovarApplication.h"

#include "KestovarCore/Diagnostics/CrashCapture.h"
#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"

#include <exception>

KestovarApplication::KestovarApplication(int& argc, char** argv)
    : KestovarApplication(argc, argv, DiagnosticLogger::shared(), CrashExceptionDeduplicator::shared()) {}

KestovarApplication::KestovarApplication(int& argc, char** argv, DiagnosticLogger& logger,
                                         CrashExceptionDeduplicator& deduplicator)
    : QApplication(argc, argv), m_logger(logger), m_deduplicator(deduplicator) {}

bool KestovarApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        try {
            CrashCapture::record(CrashCapture::describe(std::current_exception()), "reportException",
                                 m_logger, m_deduplicator);
        } catch (...) {
            // Recording must not replace the exception being reported.
        }
        // Rethrows the original exception object, so Qt and any terminate handler see the same
        // exception that was recorded.
        throw;
    }
}
