#pragma once

#include "KestovarCore/Diagnostics/CrashException.h"
#include "KestovarCore/Diagnostics/DiagnosticLiteral.h"

#include <array>
#include <csignal>
#include <cstddef>
#include <exception>
#include <string>

class CrashExceptionDeduplicator;
class DiagnosticLogger;

// Leaves in the log file what the process can know about its own end:
// a marker line (and the last exception thrown) for a fatal signal, and an
// exception block for an exception the application or the runtime gives up
// on. Everything is installed once, at start-up, and never removed.
namespace CrashCapture {

// Linux numbers, in this order.
inline constexpr std::array<int, 5> kCapturedSignals{SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP};
constexpr std::size_t kAlternateStackSize = 131072;
constexpr std::size_t kStoredThrows = 4; // per thread, for the stacks of recent throws

// Installs the signal handlers writing to `descriptor` (the log file's). The
// handler writes a marker and the last exception text from memory prepared
// here, puts the previous action back and raises the signal again, so the
// system's own handling (a core dump) still follows. Effective once.
void installSignalMarker(int descriptor);
// Starts remembering every thrown exception (type, reason, where) for the
// signal handler and for exception blocks. Effective once.
void installExceptionPreprocessor();
// Records an uncaught exception ("uncaught"), then calls the terminate
// handler installed before. Effective once.
void installUncaughtExceptionHandler();

// Writes one exception block straight into the logger's file (on this
// thread, never waiting for the logger's lock) and a fault to the system log.
void record(const CrashException& exception, DiagnosticLiteral origin, DiagnosticLogger& logger,
            CrashExceptionDeduplicator& deduplicator);

// Name, reason and, when it was thrown on this thread after remembering
// started, where it was thrown.
CrashException describe(const std::exception_ptr& exception);

// For checks of what is installed: -1 before `installSignalMarker`.
int signalMarkerDescriptor();
bool remembersThrownExceptions();
bool handlesUncaughtExceptions();
// The text the signal handler would write after its marker; empty while none.
std::string lastExceptionText();

} // namespace CrashCapture
