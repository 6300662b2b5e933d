/*
 * Holds the last recorded exception object and its time behind one mutex, so both reporting paths
 * ask the same never-destroyed instance before writing a block.
 */
#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"

CrashExceptionDeduplicator& CrashExceptionDeduplicator::shared() {
    static CrashExceptionDeduplicator* const deduplicator = new CrashExceptionDeduplicator();
    return *deduplicator;
}

bool CrashExceptionDeduplicator::shouldRecord(const CrashException& exception, TimePoint at) {
    // Released outside the lock: the last owner runs the object's destructor.
    std::optional<std::pair<std::exception_ptr, TimePoint>> replaced;
    std::lock_guard lock(m_mutex);
    // A null object never counts as a repeat, so exceptions without an object are always recorded.
    if (m_last && exception.object && m_last->first == exception.object && at - m_last->second < kWindow) {
        return false;
    }
    replaced = std::exchange(m_last, std::pair{exception.object, at});
    return true;
}
