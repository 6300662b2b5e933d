#pragma once

#include "KestovarCore/Diagnostics/DiagnosticLogger.h"

#include <utility>

// The one logging front of the program, through `DiagnosticLogger::shared()`.
// Event names and keys are literals; values are `DiagnosticValue`s:
//   DiagnosticLog::info(DiagnosticCategory::settings, "verboseLogging", {{"on",
//   DiagnosticValue::boolean(on)}}); DiagnosticLog::debug(DiagnosticCategory::panel, "measure",
//                        [&] { return DiagnosticFields{{"size", DiagnosticValue::size(w, h)}}; });
// Debug fields come from a builder, which is never called while verbose logging is off.
namespace DiagnosticLog {

inline void debug(DiagnosticCategory category, DiagnosticLiteral event) {
    DiagnosticLogger::shared().log(DiagnosticLevel::debug, category, event);
}

template <DiagnosticFieldBuilder F>
void debug(DiagnosticCategory category, DiagnosticLiteral event, F&& buildFields) {
    DiagnosticLogger::shared().log(DiagnosticLevel::debug, category, event, std::forward<F>(buildFields));
}

inline void info(DiagnosticCategory category, DiagnosticLiteral event, const DiagnosticFields& fields = {}) {
    DiagnosticLogger::shared().log(DiagnosticLevel::info, category, event, fields);
}

template <DiagnosticFieldBuilder F>
void info(DiagnosticCategory category, DiagnosticLiteral event, F&& buildFields) {
    DiagnosticLogger::shared().log(DiagnosticLevel::info, category, event, std::forward<F>(buildFields));
}

inline void error(DiagnosticCategory category, DiagnosticLiteral event, const DiagnosticFields& fields = {}) {
    DiagnosticLogger::shared().log(DiagnosticLevel::error, category, event, fields);
}

template <DiagnosticFieldBuilder F>
void error(DiagnosticCategory category, DiagnosticLiteral event, F&& buildFields) {
    DiagnosticLogger::shared().log(DiagnosticLevel::error, category, event, std::forward<F>(buildFields));
}

} // namespace DiagnosticLog
