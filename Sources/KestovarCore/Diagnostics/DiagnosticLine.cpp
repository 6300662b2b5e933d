/*
 * Assembles a log line's text: timestamp, category, level and message, joined by single spaces.
 */
#include "KestovarCore/Diagnostics/DiagnosticLine.h"

#include "KestovarCore/Iso8601.h"

namespace DiagnosticLine {

std::string timestamp(TimePoint date, const DiagnosticTimeZone& zone) {
    // The offset is the zone's offset at `date` itself, so lines on either side of a
    // daylight-saving change each get their own.
    return Iso8601::format(date, zone.utcOffset(date), /*withMilliseconds=*/true);
}

std::string message(std::string_view event, const DiagnosticFields& fields) {
    // Example: event "verboseLogging" with field on=yes gives "verboseLogging on=yes"; with no
    // fields the event stands alone.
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
    text += rawValue(category);
    text += ' ';
    text += rawValue(level);
    text += ' ';
    text += message;
    return text;
}

} // namespace DiagnosticLine
