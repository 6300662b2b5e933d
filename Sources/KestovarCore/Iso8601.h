#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Strict ISO 8601 / RFC 3339 date-times: "2025-03-04T09:15:02.123+01:00".
// Only the extended calendar form with "T" is read; every field is range
// checked (no month 13, hour 24, second 60 or February 30), and an instant
// that does not fit a `TimePoint` (years before 1678 or after 2261) is absent.
namespace Iso8601 {

using TimePoint = std::chrono::system_clock::time_point;

enum class Zone {
    Required, // "Z" or a numeric offset must follow the time
    Optional, // a text without a zone is read as UTC
};

enum class FractionalSeconds {
    Optional,
    Required,
    Forbidden,
};

enum class OffsetStyle {
    Colon,   // "+01:00"
    NoColon, // "+0100"
    Either,
};

struct ParseOptions {
    Zone zone = Zone::Required;
    FractionalSeconds fraction = FractionalSeconds::Optional;
    OffsetStyle offset = OffsetStyle::Colon;
    bool operator==(const ParseOptions&) const = default;
};

// Any number of fraction digits is accepted; digits past nanoseconds are dropped.
std::optional<TimePoint> parse(std::string_view text, ParseOptions options = {});

// "2025-03-04T08:15:02Z", or "2025-03-04T08:15:02.123Z" with milliseconds
// (truncated, never rounded up into the next second).
std::string formatUtc(TimePoint time, bool withMilliseconds = false);

// The wall time at `utcOffset` east of UTC with a "+hh:mm" / "-hh:mm" offset;
// a zero offset is written "Z". An offset with leftover seconds (historic
// local mean times) is cut to whole minutes so the text still names `time`.
std::string format(TimePoint time, std::chrono::seconds utcOffset, bool withMilliseconds = false);

// `format` in the process's local time zone (TZ / /etc/localtime).
std::string formatLocal(TimePoint time, bool withMilliseconds = false);

// The local zone's offset east of UTC in force at `time`.
std::chrono::seconds localUtcOffset(TimePoint time);

} // namespace Iso8601
