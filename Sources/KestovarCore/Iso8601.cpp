/*
 * Reads and writes date-time text in the strict extended form. `parse` walks the text once with a
 * forward-only Reader, taking the fixed-width fields and separators in order, then an optional
 * fraction and zone as the options allow. It range-checks every field and converts the result to
 * seconds since the epoch minus the zone offset, bounded so that the fraction still fits a
 * TimePoint. `format` runs the other way: it shifts the instant by a minute-aligned offset, splits
 * it into days and second of day with floor division, and prints the fields. `formatUtc` and
 * `formatLocal` only choose the offset.
 */
#include "KestovarCore/Iso8601.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace Iso8601 {

namespace {

using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;

// Whole seconds that fit a TimePoint together with any sub-second part.
const std::int64_t kMaxSeconds = floor<seconds>(TimePoint::max()).time_since_epoch().count() - 1;
// The floored minimum can lie below TimePoint::min() itself, hence the +1; the -1 on the maximum
// leaves room for a fraction under one second.
const std::int64_t kMinSeconds = floor<seconds>(TimePoint::min()).time_since_epoch().count() + 1;

// A failed read may already have moved past some characters; every caller then abandons the whole
// parse, so a half-advanced position is never read again.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }
    bool peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    bool skip(char c) {
        if (!peek(c)) {
            return false;
        }
        ++m_pos;
        return true;
    }

    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count) {
        // At most four digits are read, so the value stays within 9999 and cannot overflow.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit()) {
                return std::nullopt;
            }
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return value;
    }

    // One or more digits after the decimal point, as nanoseconds.
    std::optional<std::int64_t> fraction() {
        std::int64_t nanos = 0;
        int used = 0;
        // Digits past the ninth are still consumed so the zone that follows can be reached; they
        // only do not change the value.
        while (isDigit()) {
            if (used < 9) {
                nanos = nanos * 10 + (m_text[m_pos] - '0');
                ++used;
            }
            ++m_pos;
        }
        if (used == 0) {
            return std::nullopt;
        }
        // Scales to nine digits: ".5" leaves nanos 5 with used 1, then eight multiplications give
        // 500000000.
        for (; used < 9; ++used) {
            nanos *= 10;
        }
        return nanos;
    }

private:
    bool isDigit() const { return m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Seconds east of UTC, or nothing when the zone is malformed.
std::optional<std::int64_t> readZone(Reader& reader, OffsetStyle style) {
    // "Z" is accepted whatever the offset style.
    if (reader.skip('Z')) {
        return 0;
    }
    int sign = 0;
    if (reader.skip('+')) {
        sign = 1;
    } else if (reader.skip('-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    auto hours = reader.digits(2);
    // The colon is consumed before the style check, so "+01:00" under NoColon and "+0100" under
    // Colon both fail here.
    bool colon = reader.skip(':');
    if (!hours || (colon && style == OffsetStyle::NoColon) || (!colon && style == OffsetStyle::Colon)) {
        return std::nullopt;
    }
    auto minutes = reader.digits(2);
    // Ranges are checked after both fields are read: "+24:00" and "+01:60" are rejected.
    if (!minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    // "-05:30" gives -(5*3600 + 30*60) = -19800.
    return sign * (*hours * 3600 + *minutes * 60);
}

// Division that rounds toward negative infinity: floorDiv(-1, 86400) is -1 where plain division
// gives 0, so instants before 1970 fall on the previous day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::optional<TimePoint> parse(std::string_view text, ParseOptions options) {
    Reader reader(text);
    auto year = reader.digits(4);
    if (!year || !reader.skip('-')) {
        return std::nullopt;
    }
    auto month = reader.digits(2);
    if (!month || !reader.skip('-')) {
        return std::nullopt;
    }
    auto day = reader.digits(2);
    if (!day || !reader.skip('T')) {
        return std::nullopt;
    }
    auto hour = reader.digits(2);
    if (!hour || !reader.skip(':')) {
        return std::nullopt;
    }
    auto minute = reader.digits(2);
    if (!minute || !reader.skip(':')) {
        return std::nullopt;
    }
    auto second = reader.digits(2);
    if (!second) {
        return std::nullopt;
    }

    std::int64_t nanos = 0;
    // The fraction is read before the Forbidden check, so a present but forbidden fraction rejects
    // the text.
    if (reader.skip('.')) {
        auto fraction = reader.fraction();
        if (!fraction || options.fraction == FractionalSeconds::Forbidden) {
            return std::nullopt;
        }
        nanos = *fraction;
    } else if (options.fraction == FractionalSeconds::Required) {
        return std::nullopt;
    }

    std::int64_t offset = 0;
    // With no zone and Zone::Optional, the offset stays 0 and the text is read as UTC.
    if (!reader.atEnd()) {
        auto zone = readZone(reader, options.offset);
        if (!zone) {
            return std::nullopt;
        }
        offset = *zone;
    } else if (options.zone == Zone::Required) {
        return std::nullopt;
    }
    // Anything left after the zone, such as a second offset, rejects the text.
    if (!reader.atEnd()) {
        return std::nullopt;
    }

    year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                        std::chrono::day{static_cast<unsigned>(*day)}};
    // `ok()` rejects month 13 and days such as February 30; 24:00 and leap second 60 fail the
    // explicit bounds.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // For "1970-01-02T00:00:01+01:00": 1*86400 + 1 - 3600 = 82801 seconds.
    std::int64_t total =
        static_cast<std::int64_t>(sys_days(date).time_since_epoch().count()) * kSecondsPerDay + *hour * 3600 +
        *minute * 60 + *second - offset;
    if (total > kMaxSeconds || total < kMinSeconds) {
        return std::nullopt;
    }
    return TimePoint(duration_cast<TimePoint::duration>(seconds(total) + nanoseconds(nanos)));
}

std::string format(TimePoint time, std::chrono::seconds utcOffset, bool withMilliseconds) {
    // Integer division truncates toward zero: 3725 s becomes 3720 and -3725 s becomes -3720, so
    // only whole minutes are printed and applied.
    std::int64_t offset = utcOffset.count() / 60 * 60;
    if (offset <= -kSecondsPerDay || offset >= kSecondsPerDay) {
        offset = 0; // no real zone is a day or more away; keep the text true
    }
    auto whole = floor<seconds>(time);
    // Because `whole` is floored, the remainder is never negative: 0.5 s before the epoch gives
    // whole -1 s and 500 ms.
    auto millis = duration_cast<milliseconds>(time - whole).count();
    std::int64_t local = whole.time_since_epoch().count() + offset;
    // local -1 gives days -1 and secondOfDay 86399, which prints as 23:59:59 on 1969-12-31.
    std::int64_t days = floorDiv(local, kSecondsPerDay);
    std::int64_t secondOfDay = local - days * kSecondsPerDay;
    year_month_day date{sys_days(std::chrono::days(days))};

    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d",
                               static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                               static_cast<unsigned>(date.day()), static_cast<int>(secondOfDay / 3600),
                               static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    std::string text(buffer, static_cast<std::size_t>(length));
    if (withMilliseconds) {
        std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(millis));
        text += buffer;
    }
    // An offset of less than a minute truncates to 0 and is written "Z", as is one reset by the
    // day bound.
    if (offset == 0) {
        text += 'Z';
    } else {
        std::int64_t magnitude = offset < 0 ? -offset : offset;
        // Prints the magnitude with an explicit sign: -19800 becomes "-05:30".
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+',
                      static_cast<int>(magnitude / 3600), static_cast<int>(magnitude / 60 % 60));
        text += buffer;
    }
    return text;
}

std::string formatUtc(TimePoint time, bool withMilliseconds) {
    return format(time, seconds(0), withMilliseconds);
}

std::string formatLocal(TimePoint time, bool withMilliseconds) {
    return format(time, localUtcOffset(time), withMilliseconds);
}

std::chrono::seconds localUtcOffset(TimePoint time) {
    std::time_t t = system_clock::to_time_t(floor<seconds>(time));
    std::tm local{};
    // When the local time cannot be computed, the offset falls back to 0 and the text comes out as
    // UTC.
    if (!localtime_r(&t, &local)) {
        return seconds(0);
    }
    return seconds(local.tm_gmtoff);
}

} // namespace Iso8601
