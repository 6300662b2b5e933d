/*
 * Implements the logger. `log` drops debug lines while verbose logging is off. `write` then builds
 * the message and the stamped line on the caller's thread, appends the line to the ring and reads
 * the sink under one lock, and calls the sink and the system log after releasing it. The mutex
 * guards only `m_state` (the verbose flag, the ring and the sink). The system log, zone and clock
 * are fixed at construction and read without it. The try-lock accessors let a caller that must not
 * block read the ring or the sink, and they return nothing while another thread holds the lock.
 */
#include "KestovarCore/Diagnostics/DiagnosticLogger.h"

#include "KestovarCore/Diagnostics/DiagnosticFileSink.h"
#include "KestovarCore/Diagnostics/DiagnosticLine.h"
#include "KestovarCore/Diagnostics/SyslogSystemLog.h"

#include <utility>

namespace {

// A function-local static is built once, on first use, with thread-safe initialisation. `shared()`
// and the two-argument constructor both refer to this same instance.
const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

// Info lines go to the system log as notice. The return after the switch covers a value outside
// the listed enumerators.
SystemLogType systemLogType(DiagnosticLevel level) {
    switch (level) {
    case DiagnosticLevel::debug:
        return SystemLogType::debug;
    case DiagnosticLevel::info:
        return SystemLogType::notice;
    case DiagnosticLevel::error:
        return SystemLogType::error;
    }
    return SystemLogType::notice;
}

} // namespace

DiagnosticLogger& DiagnosticLogger::shared() {
    // Leaked on purpose: threads and static destructors may log until the very end.
    static DiagnosticLogger* const logger =
        new DiagnosticLogger(std::make_shared<SyslogSystemLog>(), DiagnosticTimeZone::local(), systemClock());
    return *logger;
}

DiagnosticLogger::DiagnosticLogger(std::shared_ptr<SystemLog> systemLog, DiagnosticTimeZone timeZone,
                                   const Clock& clock)
    : m_systemLog(std::move(systemLog)), m_timeZone(std::move(timeZone)), m_clock(clock) {}

DiagnosticLogger::DiagnosticLogger(std::shared_ptr<SystemLog> systemLog, DiagnosticTimeZone timeZone)
    : DiagnosticLogger(std::move(systemLog), std::move(timeZone), systemClock()) {}

void DiagnosticLogger::log(DiagnosticLevel level, DiagnosticCategory category, DiagnosticLiteral event,
                           const DiagnosticFields& fields) {
    // The flag is read under the lock, so a debug line logged while `setVerbose` runs on another
    // thread may land on either side of the change.
    if (level == DiagnosticLevel::debug && !isVerbose()) {
        return;
    }
    write(level, category, event, fields);
}

void DiagnosticLogger::write(DiagnosticLevel level, DiagnosticCategory category, DiagnosticLiteral event,
                             const DiagnosticFields& fields) {
    std::string message = DiagnosticLine::message(event.text(), fields);
    std::string line = formattedLine(level, category, message);

    std::string forRing = line; // copied before the lock, which guards only the append
    std::shared_ptr<DiagnosticFileSink> sink;
    {
        std::lock_guard lock(m_mutex);
        m_state.recent.append(std::move(forRing));
        // Copying the shared_ptr keeps this sink alive for the append below, even if `attach`
        // swaps in another one meanwhile.
        sink = m_state.sink;
    }
    // The file append runs after the lock is released, so a slow write does not hold up other
    // threads that are logging.
    if (sink) {
        sink->append(std::move(line));
    }
    if (m_systemLog) {
        SystemLogType type = systemLogType(level);
        if (m_systemLog->isEnabled(type)) {
            // Only the message: the system log adds its own time, category and type.
            m_systemLog->write(rawValue(category), type, message);
        }
    }
}

std::string DiagnosticLogger::formattedLine(DiagnosticLevel level, DiagnosticCategory category,
                                            std::string_view message) const {
    return DiagnosticLine::line(m_clock.now(), m_timeZone, category, level, message);
}

bool DiagnosticLogger::isVerbose() const {
    std::lock_guard lock(m_mutex);
    return m_state.isVerbose;
}

void DiagnosticLogger::setVerbose(bool on) {
    std::lock_guard lock(m_mutex);
    m_state.isVerbose = on;
}

void DiagnosticLogger::attach(std::shared_ptr<DiagnosticFileSink> sink) {
    std::shared_ptr<DiagnosticFileSink> previous;
    {
        std::lock_guard lock(m_mutex);
        previous = std::exchange(m_state.sink, std::move(sink));
    }
    // `previous` is released here, outside the lock.
}

std::shared_ptr<DiagnosticFileSink> DiagnosticLogger::sink() const {
    std::lock_guard lock(m_mutex);
    return m_state.sink;
}

std::vector<std::string> DiagnosticLogger::recentLines() const {
    std::lock_guard lock(m_mutex);
    return m_state.recent.elements();
}

std::optional<std::vector<std::string>> DiagnosticLogger::recentLinesIfAvailable() const {
    // try_to_lock returns at once. Here nullopt means the lock was busy; an empty ring still
    // yields an empty vector.
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        return std::nullopt;
    }
    return m_state.recent.elements();
}

std::shared_ptr<DiagnosticFileSink> DiagnosticLogger::sinkIfAvailable() const {
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        // A null result cannot tell a busy lock from a logger with no sink attached.
        return nullptr;
    }
    return m_state.sink;
}
