/*
 * Checks parsing and formatting of ISO 8601 timestamps as instants. By default parse accepts only
 * one strict form: a four-digit year, two-digit fields, an uppercase T, and either Z or a ±HH:MM
 * offset, with an optional fraction. Options can make the zone optional, require or forbid the
 * fraction, and change the accepted offset spelling. format writes the wall time at a given
 * offset, formatUtc and formatLocal are read back through parse, and the local case swaps the TZ
 * environment variable for a scope.
 */
#include "KestovarCore/Iso8601.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using Iso8601::TimePoint;

// The nanoseconds are added to the seconds before conversion, so (-1, 999000000) is 1 ms before
// the epoch.
TimePoint unixTime(std::int64_t secondsSince1970, std::int64_t nanos = 0) {
    return TimePoint(duration_cast<TimePoint::duration>(seconds(secondsSince1970) + nanoseconds(nanos)));
}

struct ValidCase {
    const char* text;
    std::int64_t unixSeconds;
    std::int64_t nanos;
};

void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << c.text;
}

class Iso8601ValidTests : public testing::TestWithParam<ValidCase> {};

TEST_P(Iso8601ValidTests, ParsesToTheInstant) {
    auto parsed = Iso8601::parse(GetParam().text);
    ASSERT_TRUE(parsed) << GetParam().text;
    EXPECT_EQ(*parsed, unixTime(GetParam().unixSeconds, GetParam().nanos)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Forms, Iso8601ValidTests,
                         testing::Values(ValidCase{"2025-03-04T08:15:02Z", 1741076102, 0},
                                         ValidCase{"2025-03-04T09:15:02+01:00", 1741076102, 0},
                                         ValidCase{"2025-03-04T08:15:02.123Z", 1741076102, 123000000},
                                         ValidCase{"2025-03-04T08:15:02.5-00:00", 1741076102, 500000000},
                                         ValidCase{"2025-03-04T08:15:02.1234567891Z", 1741076102, 123456789},
                                         ValidCase{"2024-02-29T00:00:00Z", 1709164800, 0},
                                         ValidCase{"2025-12-31T23:59:59-05:30", 1767245399, 0},
                                         ValidCase{"1970-01-01T00:00:00Z", 0, 0},
                                         ValidCase{"1969-12-31T23:59:59.999Z", -1, 999000000},
                                         ValidCase{"2001-01-01T00:00:00Z", 978307200, 0}));

class Iso8601InvalidTests : public testing::TestWithParam<const char*> {};

TEST_P(Iso8601InvalidTests, IsAbsent) {
    EXPECT_FALSE(Iso8601::parse(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, Iso8601InvalidTests,
    testing::Values("", "2026-01-01", "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z", "2026-02-30T00:00:00Z",
                    "2026-04-31T00:00:00Z", "1900-02-29T00:00:00Z", "2026-01-00T00:00:00Z",
                    "2026-01-01T24:00:00Z", "2026-01-01T23:60:00Z", "2026-01-01T23:59:60Z",
                    "2026-01-01 00:00:00Z", "2026-1-01T00:00:00Z", "2026-01-01T0:00:00Z",
                    "2026-01-01t00:00:00Z", "2026-01-01T00:00:00z", "2026-01-01T00:00:00",
                    "2026-01-01T00:00Z", "2026-01-01T00:00:00.Z", "2026-01-01T00:00:00+01",
                    "2026-01-01T00:00:00+0100", "2026-01-01T00:00:00+24:00", "2026-01-01T00:00:00+01:60",
                    "2026-01-01T00:00:00ZZ", "2026-01-01T00:00:00Z ", " 2026-01-01T00:00:00Z",
                    "+2026-01-01T00:00:00Z", "２026-01-01T00:00:00Z", "9999-12-31T23:59:59Z",
                    "0000-01-01T00:00:00Z", "2026-01-01T00:00:00+01:00:00"));

TEST(Iso8601Tests, EmbeddedNulIsRejected) {
    // The length 21 includes a trailing NUL, and parse must treat it as extra text, not as the end
    // of the string.
    EXPECT_FALSE(Iso8601::parse(std::string_view("2026-01-01T00:00:00Z\0", 21)));
}

TEST(Iso8601Tests, OptionsLoosenOrTightenTheForm) {
    using Iso8601::FractionalSeconds;
    using Iso8601::OffsetStyle;
    using Iso8601::Zone;
    // 1767225600 is midnight on 2026-01-01 UTC, and adding 12 × 3600 = 43200 gives noon.
    auto noon = unixTime(1767268800); // 2026-01-01T12:00:00Z

    // With Zone::Optional, a time with no zone is read as UTC, and an explicit offset is still
    // applied.
    EXPECT_EQ(Iso8601::parse("2026-01-01T12:00:00", {.zone = Zone::Optional}), noon);
    EXPECT_EQ(Iso8601::parse("2026-01-01T13:00:00+01:00", {.zone = Zone::Optional}), noon);

    EXPECT_FALSE(Iso8601::parse("2026-01-01T12:00:00Z", {.fraction = FractionalSeconds::Required}));
    EXPECT_EQ(Iso8601::parse("2026-01-01T12:00:00.0Z", {.fraction = FractionalSeconds::Required}), noon);
    EXPECT_FALSE(Iso8601::parse("2026-01-01T12:00:00.0Z", {.fraction = FractionalSeconds::Forbidden}));
    EXPECT_EQ(Iso8601::parse("2026-01-01T12:00:00Z", {.fraction = FractionalSeconds::Forbidden}), noon);

    EXPECT_EQ(Iso8601::parse("2026-01-01T13:00:00+0100", {.offset = OffsetStyle::NoColon}), noon);
    EXPECT_FALSE(Iso8601::parse("2026-01-01T13:00:00+01:00", {.offset = OffsetStyle::NoColon}));
    EXPECT_EQ(Iso8601::parse("2026-01-01T13:00:00+0100", {.offset = OffsetStyle::Either}), noon);
    EXPECT_EQ(Iso8601::parse("2026-01-01T13:00:00+01:00", {.offset = OffsetStyle::Either}), noon);
    // Z is still accepted under NoColon, since the style only governs numeric offsets.
    EXPECT_EQ(Iso8601::parse("2026-01-01T12:00:00Z", {.offset = OffsetStyle::NoColon}), noon);
}

struct FormatCase {
    TimePoint time;
    // The offset is in seconds east of UTC.
    seconds offset;
    bool milliseconds;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.expected;
}

class Iso8601FormatTests : public testing::TestWithParam<FormatCase> {};

TEST_P(Iso8601FormatTests, WritesTheWallTimeWithItsOffset) {
    const auto& c = GetParam();
    EXPECT_EQ(Iso8601::format(c.time, c.offset, c.milliseconds), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, Iso8601FormatTests,
    testing::Values(FormatCase{unixTime(1741076102, 123456789), 0s, true, "2025-03-04T08:15:02.123Z"},
                    FormatCase{unixTime(1741076102, 999999999), 0s, false, "2025-03-04T08:15:02Z"},
                    FormatCase{unixTime(1741076102, 123000000), 3600s, true, "2025-03-04T09:15:02.123+01:00"},
                    FormatCase{unixTime(1741076102), -19800s, false, "2025-03-04T02:45:02-05:30"},
                    FormatCase{unixTime(1741076102), 1050s, false, "2025-03-04T08:32:02+00:17"},
                    FormatCase{unixTime(1767223800), 3600s, false, "2026-01-01T00:30:00+01:00"},
                    FormatCase{unixTime(-1, 999000000), 0s, true, "1969-12-31T23:59:59.999Z"},
                    FormatCase{unixTime(0), 30s, false, "1970-01-01T00:00:00Z"},
                    FormatCase{unixTime(0), 86400s, false, "1970-01-01T00:00:00Z"}));

TEST(Iso8601Tests, FormatUtcReadsBackToTheSameMillisecond) {
    for (auto time : {unixTime(1741076102, 123456789), unixTime(-86401, 5000000), unixTime(978307200)}) {
        // Writing with milliseconds floors the time, so reading it back gives the floored instant.
        // -86401 s plus 5 ms checks flooring before the epoch, and -37800 s is -10:30.
        auto expected = floor<milliseconds>(time);
        EXPECT_EQ(Iso8601::parse(Iso8601::formatUtc(time, true)), expected);
        EXPECT_EQ(Iso8601::parse(Iso8601::format(time, -37800s, true)), expected);
    }
}

// Sets TZ for one scope and then restores the earlier value, or unsets it if there was none. tzset
// makes the C library reread TZ after each change.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(Iso8601Tests, FormatLocalUsesTheProcessZone) {
    auto time = unixTime(1741076102, 123000000);
    {
        // In a POSIX TZ string the offset is positive west of UTC, so XST-05:30 is 5 h 30 min
        // east, which is 19800 s.
        ScopedTimeZone zone("XST-05:30");
        EXPECT_EQ(Iso8601::localUtcOffset(time), 19800s);
        EXPECT_EQ(Iso8601::formatLocal(time, true), "2025-03-04T13:45:02.123+05:30");
    }
    {
        ScopedTimeZone zone("UTC0");
        // A zero local offset is written as Z, not +00:00.
        EXPECT_EQ(Iso8601::formatLocal(time, true), "2025-03-04T08:15:02.123Z");
    }
}

} // namespace
