/*
 * Tests conversions between time points and seconds from ReferenceDate's epoch as doubles, in both
 * directions. It also covers the range in which timePoint gives a value and the decimal text form
 * of a seconds count. unixTime builds a TimePoint from whole seconds and nanoseconds since the
 * Unix epoch, so expectations can be written exactly.
 */
#include "KestovarCore/ReferenceDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace std::chrono;
using ReferenceDate::TimePoint;

TimePoint unixTime(std::int64_t secondsSince1970, std::int64_t nanos = 0) {
    // duration_cast truncates toward zero if TimePoint's tick is coarser than a nanosecond.
    return TimePoint(duration_cast<TimePoint::duration>(seconds(secondsSince1970) + nanoseconds(nanos)));
}

TEST(ReferenceDateTests, CountsFromTheFirstOf2001) {
    EXPECT_EQ(ReferenceDate::epoch(), unixTime(978307200));
    EXPECT_EQ(ReferenceDate::seconds(unixTime(978307200)), 0.0);
    EXPECT_EQ(ReferenceDate::seconds(unixTime(0)), -978307200.0);
    EXPECT_EQ(ReferenceDate::seconds(unixTime(978307201, 500000000)), 1.5);
    // 978307199.75 Unix seconds is 0.25 s before the epoch, so the result is -0.25; fractions
    // before the epoch stay negative rather than being floored.
    EXPECT_EQ(ReferenceDate::seconds(unixTime(978307199, 750000000)), -0.25);
    EXPECT_EQ(ReferenceDate::timePoint(1.5), unixTime(978307201, 500000000));
    EXPECT_EQ(ReferenceDate::timePoint(-0.25), unixTime(978307199, 750000000));
    EXPECT_EQ(ReferenceDate::timePoint(-978307200.0), unixTime(0));
}

// Near 7.6e8 seconds a double steps by about 1.2e-7 s, so the round trip is checked to within 1
// µs, not exactly.
TEST(ReferenceDateTests, RoundTripsToTheMicrosecond) {
    for (auto time :
         {unixTime(1741076102, 123456000), unixTime(1741076102, 999999000), unixTime(12345, 1000)}) {
        auto back = ReferenceDate::timePoint(ReferenceDate::seconds(time));
        ASSERT_TRUE(back);
        EXPECT_LE(std::chrono::abs(*back - time), 1us);
    }
}

TEST(ReferenceDateTests, UnrepresentableSecondsAreAbsent) {
    // NaN, the infinities and finite values this far out must all give nullopt instead of an
    // overflowed time point.
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1e300, -1e300, 8.3e9, -1.03e10}) {
        EXPECT_FALSE(ReferenceDate::timePoint(value)) << value;
    }
}

TEST(ReferenceDateTests, SecondsTextIsTheShortestPlainDecimal) {
    struct Case {
        double value;
        const char* text;
    };
    // The text is plain decimal, never exponent form, always has a fractional digit, and parses
    // back to the same double; 1e21 is written out in full and 1e-7 with its leading zeros.
    for (auto c : {Case{0.0, "0.0"}, Case{12.5, "12.5"}, Case{-3.25, "-3.25"}, Case{0.1, "0.1"},
                   Case{762393600.0, "762393600.0"}, Case{762393600.123, "762393600.123"},
                   Case{1e21, "1000000000000000000000.0"}, Case{1e-7, "0.0000001"}}) {
        EXPECT_EQ(ReferenceDate::secondsText(c.value), c.text);
        EXPECT_EQ(std::stod(ReferenceDate::secondsText(c.value)), c.value);
    }
}

} // namespace
