#pragma once

#include "KestovarCore/Clock.h"
#include "KestovarCore/Diagnostics/DiagnosticCategory.h"
#include "KestovarCore/Diagnostics/DiagnosticField.h"
#include "KestovarCore/Diagnostics/DiagnosticLevel.h"
#include "KestovarCore/Diagnostics/DiagnosticLiteral.h"
#include "KestovarCore/Diagnostics/DiagnosticRingBuffer.h"
#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"

#include <concepts>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DiagnosticFileSink;
class SystemLog;

// Builds a log line's fields only when the line will really be written.
template <typename F>
concept DiagnosticFieldBuilder =
    std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, DiagnosticFields>;

// Writes each line to a ring of the last 200 lines, the attached file sink
// and the system log. Callable from any thread; the line is built on the
// caller's thread and the lock is held only to touch the state.
class DiagnosticLogger {
public:
    static constexpr std::size_t kRecentCapacity = 200;

    // The process-wide logger: syslog, the local zone, the system clock.
    // Created on first use and never destroyed, so late lines stay safe.
    static DiagnosticLogger& shared();

    // `systemLog` null: lines go only to the ring and the sink.
    DiagnosticLogger(std::shared_ptr<SystemLog> systemLog, DiagnosticTimeZone timeZone, const Clock& clock);
    DiagnosticLogger(std::shared_ptr<SystemLog> systemLog, DiagnosticTimeZone timeZone);

    DiagnosticLogger(const DiagnosticLogger&) = delete;
    DiagnosticLogger& operator=(const DiagnosticLogger&) = delete;

    // A debug line while verbose logging is off costs one lock and never
    // calls `buildFields`.
    template <DiagnosticFieldBuilder F>
    void log(DiagnosticLevel level, DiagnosticCategory category, DiagnosticLiteral event, F&& buildFields) {
        if (level == DiagnosticLevel::debug && !isVerbose()) {
            return;
        }
        write(level, category, event, buildFields());
    }
    void log(DiagnosticLevel level, DiagnosticCategory category, DiagnosticLiteral event,
             const DiagnosticFields& fields = {});

    // The line `log` would write for `message` now; recorded nowhere.
    std::string formattedLine(DiagnosticLevel level, DiagnosticCategory category,
                              std::string_view message) const;

    bool isVerbose() const;
    void setVerbose(bool on);
    // Null detaches; lines already handed to the old sink are still written by it.
    void attach(std::shared_ptr<DiagnosticFileSink> sink);
    std::shared_ptr<DiagnosticFileSink> sink() const;
    // Oldest first.
    std::vector<std::string> recentLines() const;

    // For the crash path, which must never wait: nothing when the lock is
    // busy (or, for the sink, when none is attached).
    std::optional<std::vector<std::string>> recentLinesIfAvailable() const;
    std::shared_ptr<DiagnosticFileSink> sinkIfAvailable() const;

    // Holds the state's lock as a thread in the middle of logging would; for
    // tests of the crash path.
    [[nodiscard]] std::unique_lock<std::mutex> lockForTesting() const { return std::unique_lock(m_mutex); }

    bool sendsToSystemLog() const { return m_systemLog != nullptr; }
    const std::shared_ptr<SystemLog>& systemLog() const { return m_systemLog; }
    const DiagnosticTimeZone& timeZone() const { return m_timeZone; }
    const Clock& clock() const { return m_clock; }

private:
    struct State {
        bool isVerbose = false;
        DiagnosticRingBuffer<std::string> recent{kRecentCapacity};
        std::shared_ptr<DiagnosticFileSink> sink;
    };

    void write(DiagnosticLevel level, DiagnosticCategory category, DiagnosticLiteral event,
               const DiagnosticFields& fields);

    // Fixed at construction, read without the lock.
    const std::shared_ptr<SystemLog> m_systemLog;
    const DiagnosticTimeZone m_timeZone;
    const Clock& m_clock;

    mutable std::mutex m_mutex;
    State m_state; // guarded by m_mutex
};
