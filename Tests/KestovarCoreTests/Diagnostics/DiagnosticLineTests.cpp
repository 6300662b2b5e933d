/*
 * Tests how a diagnostic line is formatted. `timestamp` writes the wall time with milliseconds and
 * the zone's offset, using Z for a zero offset. `message` writes the event followed by `key=value`
 * fields in the order given. `line` joins the timestamp, category, level and message with single
 * spaces. The local zone follows TZ, daylight saving included, and the tests save and restore TZ
 * around each use. Categories and levels map to exact, case-sensitive texts in both directions.
 */
#include "KestovarCore/Diagnostics/DiagnosticLine.h"

#include "KestovarCore/Diagnostics/DiagnosticCategory.h"
#include "KestovarCore/Diagnostics/DiagnosticLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// 2025-03-04T08:15:02.123Z
const DiagnosticLine::TimePoint kMorning = sys_days{2025y / 3 / 4} + 8h + 15min + 2s + 123ms;

// One zone row: a name for the test id, a fixed offset, a time and the text expected.
struct ZoneCase {
    const char* name;
    seconds offset;
    DiagnosticLine::TimePoint time;
    const char* expected;
};

// Makes gtest print only the row name when a row fails.
void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.name;
}

class DiagnosticTimestampTests : public testing::TestWithParam<ZoneCase> {};

// A fixed zone applies the same offset at every time, so each row's result depends only on its
// offset and time.
TEST_P(DiagnosticTimestampTests, WritesTheWallTimeAndOffsetOfTheZone) {
    const ZoneCase& c = GetParam();
    EXPECT_EQ(DiagnosticLine::timestamp(c.time, DiagnosticTimeZone::fixed(c.offset)), c.expected);
}

// Worked values: 08:15:02.123 + 5h45 gives 14:00:02.123+05:45 and −5h30 gives 02:45:02.123−05:30.
// +14h from midday rolls into the next year, and −10h falls back onto a leap day. 999 µs extra
// still prints .123, so sub-milliseconds are cut, not rounded. A time before the epoch keeps its
// .005, so negative times are floored to the millisecond.
INSTANTIATE_TEST_SUITE_P(
    Zones, DiagnosticTimestampTests,
    testing::Values(ZoneCase{"Utc", 0s, kMorning, "2025-03-04T08:15:02.123Z"},
                    ZoneCase{"OneHourEast", 1h, kMorning, "2025-03-04T09:15:02.123+01:00"},
                    ZoneCase{"HalfHourWest", -(5h + 30min), kMorning, "2025-03-04T02:45:02.123-05:30"},
                    ZoneCase{"Kathmandu", 5h + 45min, kMorning, "2025-03-04T14:00:02.123+05:45"},
                    ZoneCase{"EastCrossesMidnight", 14h, sys_days{2024y / 12 / 31} + 12h,
                             "2025-01-01T02:00:00.000+14:00"},
                    ZoneCase{"WestCrossesMidnight", -10h, sys_days{2024y / 3 / 1} + 1h + 2ms,
                             "2024-02-29T15:00:00.002-10:00"},
                    ZoneCase{"MillisecondsTruncated", 0s, kMorning + 999us, "2025-03-04T08:15:02.123Z"},
                    ZoneCase{"BeforeTheEpoch", 0s, sys_days{1969y / 12 / 31} + 23h + 59min + 59s + 5ms,
                             "1969-12-31T23:59:59.005Z"}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

// The local zone follows TZ, daylight saving included.
class LocalZoneTests : public testing::Test {
protected:
    // TZ may be unset, and the optional records that case so TearDown can unset it again rather
    // than set it to an empty value.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            m_saved = tz;
        }
    }
    // `tzset` makes the C library reread TZ, so later tests see the original zone.
    void TearDown() override {
        if (m_saved) {
            setenv("TZ", m_saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // `setenv` alone does not update the zone the C library has cached; `tzset` applies it.
    void useZone(const char* name) {
        setenv("TZ", name, 1);
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

// The zone object is created once but follows TZ at each call: after switching, the same `zone`
// gives the new zone's offsets. The zone with no winter offset prints Z, and a half-hour zone
// prints −03:30 in winter and −02:30 in summer.
TEST_F(LocalZoneTests, SummerAndWinterOffsets) {
    useZone("Europe/Lisbon");
    auto zone = DiagnosticTimeZone::local();
    EXPECT_EQ(DiagnosticLine::timestamp(sys_days{2025y / 1 / 15} + 12h, zone), "2025-01-15T12:00:00.000Z");
    EXPECT_EQ(DiagnosticLine::timestamp(sys_days{2025y / 7 / 15} + 12h, zone),
              "2025-07-15T13:00:00.000+01:00");

    useZone("America/St_Johns");
    EXPECT_EQ(DiagnosticLine::timestamp(sys_days{2025y / 1 / 15} + 12h, zone),
              "2025-01-15T08:30:00.000-03:30");
    EXPECT_EQ(DiagnosticLine::timestamp(sys_days{2025y / 7 / 15} + 12h, zone),
              "2025-07-15T09:30:00.000-02:30");
}

// With no fields the message is just the event. Field values are written unquoted even when they
// contain a space, and a true boolean prints as yes.
TEST(DiagnosticMessageTests, EventAloneOrFollowedByFieldsInOrder) {
    EXPECT_EQ(DiagnosticLine::message("launch", {}), "launch");
    DiagnosticFields fields{
        {"on", DiagnosticValue::boolean(true)}, {"mode", "auto mode"}, {"count", DiagnosticValue::count(3)}};
    EXPECT_EQ(DiagnosticLine::message("verboseLogging", fields),
              "verboseLogging on=yes mode=auto mode count=3");
}

// 08:15:02.123 UTC plus 1h is passed and shown in a +1h zone, giving 10:15:02.123+01:00.
TEST(DiagnosticMessageTests, LineJoinsTimestampCategoryLevelAndMessage) {
    EXPECT_EQ(DiagnosticLine::line(kMorning + 1h, DiagnosticTimeZone::fixed(1h), DiagnosticCategory::settings,
                                   DiagnosticLevel::info, "verboseLogging on=yes"),
              "2025-03-04T10:15:02.123+01:00 settings info verboseLogging on=yes");
}

// `allCases` lists the categories in this exact order. `fromRaw` accepts only exact texts, so a
// changed case, the system log's `diagnostics` category or an empty string gives nullopt.
TEST(DiagnosticCategoryTests, ElevenCategoriesWithExactTexts) {
    const char* texts[] = {"app",   "ui",    "panel",   "jump",    "card",    "monitor",
                           "crash", "hooks", "desktop", "dravenn", "settings"};
    constexpr auto all = allCases<DiagnosticCategory>();
    ASSERT_EQ(all.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(rawValue(all[i]), texts[i]);
        EXPECT_EQ(fromRaw<DiagnosticCategory>(texts[i]), all[i]);
    }
    EXPECT_EQ(fromRaw<DiagnosticCategory>("dravenn"), DiagnosticCategory::dravenn);
    EXPECT_EQ(fromRaw<DiagnosticCategory>("Dravenn"), std::nullopt);
    EXPECT_EQ(fromRaw<DiagnosticCategory>("diagnostics"), std::nullopt);
    EXPECT_EQ(fromRaw<DiagnosticCategory>(""), std::nullopt);
}

// Levels compare in severity order debug < info < error, and their texts are lower-case only.
TEST(DiagnosticLevelTests, OrderedDebugInfoErrorWithExactTexts) {
    EXPECT_LT(DiagnosticLevel::debug, DiagnosticLevel::info);
    EXPECT_LT(DiagnosticLevel::info, DiagnosticLevel::error);
    EXPECT_EQ(fromRaw<DiagnosticLevel>("error"), DiagnosticLevel::error);
    EXPECT_EQ(fromRaw<DiagnosticLevel>("Error"), std::nullopt);
    EXPECT_EQ(rawValue(DiagnosticLevel::debug), "debug");
}

} // namespace
