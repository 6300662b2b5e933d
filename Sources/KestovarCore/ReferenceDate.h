#pragma once

#include <chrono>
#include <optional>
#include <string>

// Dates stored as seconds since the reference date 2001-01-01T00:00:00Z, as
// doubles (the form other tools and stored documents use).
namespace ReferenceDate {

using TimePoint = std::chrono::system_clock::time_point;

// 2001-01-01T00:00:00Z.
TimePoint epoch();

double seconds(TimePoint time);

// Nothing for NaN, infinities and values outside the range of `TimePoint`.
// Sub-nanosecond parts are rounded to the nearest nanosecond.
std::optional<TimePoint> timePoint(double seconds);

// The shortest decimal text that reads back as the same double, in plain
// notation with at least one digit after the point: 0.0, 12.5, -3.25,
// 762393600.123.
std::string secondsText(double seconds);

} // namespace ReferenceDate
