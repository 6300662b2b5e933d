#include "KestovarCore/Diagnostics/DiagnosticTimeZone.h"

#include <ctime>

DiagnosticTimeZone::DiagnosticTimeZone(OffsetAt offsetAt) : m_offsetAt(std::move(offsetAt)) {}

DiagnosticTimeZone DiagnosticTimeZone::fixed(std::chrono::seconds offsetEastOfUtc) {
    return DiagnosticTimeZone([offsetEastOfUtc](TimePoint) { return offsetEastOfUtc; });
}

DiagnosticTimeZone DiagnosticTimeZone::local() {
    return DiagnosticTimeZone([](TimePoint time) {
        std::time_t seconds =
            std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
        std::tm local{};
        if (!localtime_r(&seconds, &local)) {
            return std::chrono::seconds(0);
        }
        return std::chrono::seconds(local.tm_gmtoff);
    });
}

std::chrono::seconds DiagnosticTimeZone::utcOffset(TimePoint time) const {
    return m_offsetAt ? m_offsetAt(time) : std::chrono::seconds(0);
}
