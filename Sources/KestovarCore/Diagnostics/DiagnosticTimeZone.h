#pragma once

#include <chrono>
#include <functional>

// The zone log lines are stamped in: its offset east of UTC at each instant,
// so a zone with daylight saving time stamps each line with the offset then
// in force.
class DiagnosticTimeZone {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using OffsetAt = std::function<std::chrono::seconds(TimePoint)>;

    explicit DiagnosticTimeZone(OffsetAt offsetAt);
    static DiagnosticTimeZone fixed(std::chrono::seconds offsetEastOfUtc);
    // The process's local zone (TZ, else /etc/localtime).
    static DiagnosticTimeZone local();

    std::chrono::seconds utcOffset(TimePoint time) const;

private:
    OffsetAt m_offsetAt;
};
