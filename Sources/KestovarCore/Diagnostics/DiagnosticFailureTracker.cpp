/*
 * Remembers the rendered kind of the last failure so repeats stay quiet, and recognises
 * cancellations among error codes and exceptions.
 */
#include "KestovarCore/Diagnostics/DiagnosticFailureTracker.h"

#include <future>

bool DiagnosticFailureTracker::failed(const DiagnosticValue& value) {
    // Example: failures rendered "timeout", "timeout", "refused" return true, false, true.
    bool isNew = !m_last || *m_last != value.rendered();
    m_last = value.rendered();
    return isNew;
}

bool DiagnosticFailureTracker::succeeded() {
    bool hadFailed = m_last.has_value();
    m_last.reset();
    return hadFailed;
}

bool DiagnosticFailureTracker::isCancellation(const std::error_code& error) {
    return error == std::errc::operation_canceled;
}

bool DiagnosticFailureTracker::isCancellation(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return isCancellation(system->code());
    }
    return false;
}

bool DiagnosticFailureTracker::isCancellation(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        // Rethrowing is the only way to look inside an exception_ptr; anything not derived from
        // std::exception counts as no cancellation.
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return isCancellation(thrown);
    } catch (...) {
        return false;
    }
}
