#pragma once

#include <QApplication>

class CrashExceptionDeduplicator;
class DiagnosticLogger;

// The process's application object. An exception that escapes an event
// handler is recorded by crash capture ("reportException") and then goes on
// as it would without this class.
class KestovarApplication : public QApplication {
    Q_OBJECT
public:
    KestovarApplication(int& argc, char** argv);
    // Tests hand in their own logger and deduplicator.
    KestovarApplication(int& argc, char** argv, DiagnosticLogger& logger,
                        CrashExceptionDeduplicator& deduplicator);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    DiagnosticLogger& m_logger;
    CrashExceptionDeduplicator& m_deduplicator;
};
