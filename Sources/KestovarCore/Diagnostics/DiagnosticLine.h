#pragma once

#include "KestovarCore/Diagnostics/DiagnosticCategory.h"
#include "KestovarCore/Diagnostics/DiagnosticField.h"
#include "KestovarCore/Diagnostics/DiagnosticLevel.h"
#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"

#include <chrono>
#include <string>
#include <string_view>

// The text of a log line:
//   2025-03-04T09:15:02.123+01:00 settings info verboseLogging on=yes
namespace DiagnosticLine {

using TimePoint = std::chrono::system_clock::time_point;

// ISO 8601 with milliseconds in `zone`; "Z" in place of a zero offset.
std::string timestamp(TimePoint date, const DiagnosticTimeZone& zone);
// The event, then " key=value" per field, as they are (no quoting).
std::string message(std::string_view event, const DiagnosticFields& fields);
std::string line(TimePoint date, const DiagnosticTimeZone& zone, DiagnosticCategory category,
                 DiagnosticLevel level, std::string_view message);

} // namespace DiagnosticLine
