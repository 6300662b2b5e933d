/*
 * Wraps a function from an instant to a UTC offset. `fixed` captures a constant, and `local` asks
 * Iso8601 again for each instant.
 */
#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"

#include "KestovarCore/Iso8601.h"

DiagnosticTimeZone::DiagnosticTimeZone(OffsetAt offsetAt) : m_offsetAt(std::move(offsetAt)) {}

DiagnosticTimeZone DiagnosticTimeZone::fixed(std::chrono::seconds offsetEastOfUtc) {
    return DiagnosticTimeZone([offsetEastOfUtc](TimePoint) { return offsetEastOfUtc; });
}

DiagnosticTimeZone DiagnosticTimeZone::local() {
    return DiagnosticTimeZone([](TimePoint time) { return Iso8601::localUtcOffset(time); });
}

std::chrono::seconds DiagnosticTimeZone::utcOffset(TimePoint time) const {
    // A zone built from an empty function reports an offset of zero.
    return m_offsetAt ? m_offsetAt(time) : std::chrono::seconds(0);
}
