/*
 * Implements the test log. Every method takes the one mutex. write records each line whatever
 * isEnabled answers, and a type counts as disabled only after setEnabled(type, false).
 */
#include "KestovarCore/Diagnostics/RecordingSystemLog.h"

bool RecordingSystemLog::isEnabled(SystemLogType type) const {
    std::lock_guard lock(m_mutex);
    return !m_disabled.contains(type);
}

void RecordingSystemLog::write(std::string_view category, SystemLogType type, std::string_view message) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back({std::string(category), type, std::string(message)});
}

void RecordingSystemLog::setEnabled(SystemLogType type, bool enabled) {
    std::lock_guard lock(m_mutex);
    if (enabled) {
        m_disabled.erase(type);
    } else {
        m_disabled.insert(type);
    }
}

// Answers a copy made under the lock, so tests can read it while other threads keep writing.
std::vector<RecordingSystemLog::Entry> RecordingSystemLog::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}
