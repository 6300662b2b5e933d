#pragma once

#include "KestovarCore/Diagnostics/DiagnosticValue.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>

// Lets a polling source log a repeated failure once ("failed") and its
// return to health once ("recovered"). Owned by one source, used only by its
// task, so it has no lock.
//
// Other error types mark their cancellation with an ADL function
// `bool isDiagnosticCancellation(const E&)`.
class DiagnosticFailureTracker {
public:
    // True when this failure differs from the one recorded last.
    bool failed(const DiagnosticValue& value);
    // Cancellations are never logged and leave the recorded failure alone.
    template <typename E>
    bool failed(const E& error, bool taskCancelled) {
        if (taskCancelled || isCancellation(error)) {
            return false;
        }
        return failed(DiagnosticValue::errorKind(error));
    }
    // True when a failure had been recorded; clears it.
    bool succeeded();

    template <typename E>
    static bool isCancellation(const E& error) {
        if constexpr (std::is_base_of_v<std::exception, E>) {
            return isCancellation(static_cast<const std::exception&>(error));
        } else if constexpr (requires { isDiagnosticCancellation(error); }) {
            return isDiagnosticCancellation(error);
        } else {
            return false;
        }
    }
    static bool isCancellation(const std::error_code& error);
    static bool isCancellation(const std::exception& error);
    static bool isCancellation(const std::exception_ptr& error);

    const std::optional<std::string>& last() const { return m_last; }

private:
    std::optional<std::string> m_last; // rendered kind of the failure logged last
};
