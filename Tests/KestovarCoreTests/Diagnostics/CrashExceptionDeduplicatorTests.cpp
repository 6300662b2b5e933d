/*
 * Checks the rule that decides whether an exception block is written: the same object within 5 s
 * of its last recorded time is skipped, identity rather than equal text decides sameness, only one
 * object is remembered at a time, and exceptions without an object are never merged.
 */
#include "KestovarCore/Diagnostics/CrashExceptionDeduplicator.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

CrashException exceptionObject() {
    // Each call makes a new exception object, so two calls give equal text but different objects.
    return CrashException{std::make_exception_ptr(std::runtime_error("x")), "runtime_error", "x", {}, {}};
}

TEST(CrashExceptionDeduplicatorTests, TheSameObjectIsRecordedOnceWithinFiveSeconds) {
    CrashExceptionDeduplicator deduplicator;
    const CrashExceptionDeduplicator::TimePoint start{1000s};
    CrashException exception = exceptionObject();
    EXPECT_TRUE(deduplicator.shouldRecord(exception, start));
    EXPECT_FALSE(deduplicator.shouldRecord(exception, start + 4900ms));
    // The skipped repeat did not move the window.
    EXPECT_TRUE(deduplicator.shouldRecord(exception, start + 5s));
    // 9 s is only 4 s after the record at 5 s, so it is skipped.
    EXPECT_FALSE(deduplicator.shouldRecord(exception, start + 9s));
}

TEST(CrashExceptionDeduplicatorTests, ADifferentObjectIsAlwaysRecorded) {
    CrashExceptionDeduplicator deduplicator;
    const CrashExceptionDeduplicator::TimePoint start{1000s};
    CrashException first = exceptionObject();
    CrashException equalButOther = exceptionObject();
    EXPECT_TRUE(deduplicator.shouldRecord(first, start));
    EXPECT_TRUE(deduplicator.shouldRecord(equalButOther, start + 1s));
    // Only one exception is remembered at a time.
    EXPECT_TRUE(deduplicator.shouldRecord(first, start + 2s));
}

TEST(CrashExceptionDeduplicatorTests, ExceptionsWithoutAnObjectAreNeverTakenForEachOther) {
    CrashExceptionDeduplicator deduplicator;
    const CrashExceptionDeduplicator::TimePoint start{1000s};
    CrashException none{nullptr, "other", std::nullopt, {}, {}};
    EXPECT_TRUE(deduplicator.shouldRecord(none, start));
    // Even at the same instant, a null object is recorded again.
    EXPECT_TRUE(deduplicator.shouldRecord(none, start));
}

} // namespace
