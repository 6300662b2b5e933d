#include "KestovarCore/ReferenceDate.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ReferenceDate {

namespace {

using namespace std::chrono;

constexpr std::int64_t kEpochUnixSeconds = 978307200;
constexpr std::int64_t kNanosPerSecond = 1000000000;

// Whole seconds since the reference date that fit a TimePoint with any fraction.
const std::int64_t kMaxSeconds =
    floor<std::chrono::seconds>(TimePoint::max()).time_since_epoch().count() - 1 - kEpochUnixSeconds;
const std::int64_t kMinSeconds =
    floor<std::chrono::seconds>(TimePoint::min()).time_since_epoch().count() + 1 - kEpochUnixSeconds;

} // namespace

TimePoint epoch() {
    return TimePoint(std::chrono::seconds(kEpochUnixSeconds));
}

double seconds(TimePoint time) {
    // Whole seconds and the fraction apart, so no precision is lost to the
    // large count of nanoseconds since 1970.
    auto whole = floor<std::chrono::seconds>(time);
    auto nanos = duration_cast<nanoseconds>(time - whole).count();
    return static_cast<double>(whole.time_since_epoch().count() - kEpochUnixSeconds) +
           static_cast<double>(nanos) / kNanosPerSecond;
}

std::optional<TimePoint> timePoint(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    double whole = std::floor(value);
    if (whole > static_cast<double>(kMaxSeconds) || whole < static_cast<double>(kMinSeconds)) {
        return std::nullopt;
    }
    auto wholeSeconds = static_cast<std::int64_t>(whole);
    auto nanos = static_cast<std::int64_t>(std::llround((value - whole) * kNanosPerSecond));
    if (nanos >= kNanosPerSecond) {
        wholeSeconds += 1;
        nanos -= kNanosPerSecond;
    }
    return TimePoint(duration_cast<TimePoint::duration>(
        std::chrono::seconds(wholeSeconds + kEpochUnixSeconds) + nanoseconds(nanos)));
}

std::string secondsText(double value) {
    char buffer[400]; // the longest fixed form of a double is about 330 characters
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) {
        return {};
    }
    std::string text(buffer, end);
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace ReferenceDate
