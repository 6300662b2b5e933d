#include "KestovarCore/Diagnostics/DiagnosticLine.h"

#include <cstdio>

namespace {

// TODO(diaglog): replace with Iso8601::format once it is on main.
std::string formatWithOffset(DiagnosticLine::TimePoint time, std::chrono::seconds utcOffset) {
    using namespace std::chrono;
    constexpr std::int64_t kSecondsPerDay = 86400;
    std::int64_t offset = utcOffset.count() / 60 * 60;
    auto whole = floor<seconds>(time);
    auto millis = duration_cast<milliseconds>(time - whole).count();
    std::int64_t local = whole.time_since_epoch().count() + offset;
    std::int64_t days =
        local >= 0 ? local / kSecondsPerDay : -((-local + kSecondsPerDay - 1) / kSecondsPerDay);
    std::int64_t secondOfDay = local - days * kSecondsPerDay;
    year_month_day date{sys_days(std::chrono::days(days))};
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", int(date.year()),
                               unsigned(date.month()), unsigned(date.day()), int(secondOfDay / 3600),
                               int(secondOfDay / 60 % 60), int(secondOfDay % 60), int(millis));
    std::string text(buffer, std::size_t(length));
    if (offset == 0) {
        return text + "Z";
    }
    std::int64_t magnitude = offset < 0 ? -offset : offset;
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', int(magnitude / 3600),
                  int(magnitude / 60 % 60));
    return text + buffer;
}

} // namespace

namespace DiagnosticLine {

std::string timestamp(TimePoint date, const DiagnosticTimeZone& zone) {
    return formatWithOffset(date, zone.utcOffset(date));
}

std::string message(std::string_view event, const DiagnosticFields& fields) {
    std::string text(event);
    for (const DiagnosticField& field : fields) {
        text += ' ';
        text += field.key;
        text += '=';
        text += field.value.rendered();
    }
    return text;
}

std::string line(TimePoint date, const DiagnosticTimeZone& zone, DiagnosticCategory category,
                 DiagnosticLevel level, std::string_view message) {
    std::string text = timestamp(date, zone);
    text += ' ';
    text += DiagnosticCategories::text(category);
    text += ' ';
    text += DiagnosticLevels::text(level);
    text += ' ';
    text += message;
    return text;
}

} // namespace DiagnosticLine
