/*
 * Tests a tracker that decides whether a failure or a recovery is worth logging. `failed` returns
 * true only when the failure differs in kind from the one already recorded. `succeeded` returns
 * true only when a failure was recorded, and it clears that record. Errors are compared by kind:
 * an enum's type and value, or an exception's type, never its message. Cancellations return false
 * and leave the recorded failure in place. A cancellation can be the explicit flag, an
 * `operation_canceled` error code or `system_error`, such an exception inside an `exception_ptr`,
 * or a type for which `isDiagnosticCancellation` returns true.
 */
#include "KestovarCore/Diagnostics/DiagnosticFailureTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

// Explicit values 1 and 2 show up in `last()` as `FetchFailure#1`, the type name followed by the
// value.
enum class FetchFailure { offline = 1, unauthorized = 2 };

// The `isDiagnosticCancellation` overload returning true is enough for the tracker to treat this
// type as a cancellation, as the cancellation test shows.
struct CancelledRequest {};
bool isDiagnosticCancellation(const CancelledRequest&) {
    return true;
}

// Trace: a is new (true), a again is the same (false), b replaces it (true). A success clears b
// (true), and a second success has nothing to clear (false). After that, b counts as new again
// (true).
TEST(DiagnosticFailureTrackerTests, ARepeatedFailureIsReportedOnceAndRecoveryOnce) {
    DiagnosticFailureTracker tracker;
    EXPECT_TRUE(tracker.failed(DiagnosticValue::token("a")));
    EXPECT_FALSE(tracker.failed(DiagnosticValue::token("a")));
    EXPECT_TRUE(tracker.failed(DiagnosticValue::token("b")));
    EXPECT_TRUE(tracker.succeeded());
    EXPECT_FALSE(tracker.succeeded());
    EXPECT_TRUE(tracker.failed(DiagnosticValue::token("b")));
}

// The same enum value twice is suppressed, and a different value of the same enum counts as new.
// Two `runtime_error`s with different texts count as one failure.
TEST(DiagnosticFailureTrackerTests, ErrorsAreComparedByTheirKind) {
    DiagnosticFailureTracker tracker;
    EXPECT_TRUE(tracker.failed(FetchFailure::offline, false));
    EXPECT_EQ(tracker.last(), "FetchFailure#1");
    EXPECT_FALSE(tracker.failed(FetchFailure::offline, false));
    EXPECT_TRUE(tracker.failed(FetchFailure::unauthorized, false));
    // Different messages, same kind: still the same failure.
    EXPECT_TRUE(tracker.failed(std::runtime_error("timeout after 5 s"), false));
    EXPECT_FALSE(tracker.failed(std::runtime_error("timeout after 6 s"), false));
}

// Each of the five cancellation forms returns false. Afterwards `last()` still names the offline
// failure and `succeeded` still finds something to clear.
TEST(DiagnosticFailureTrackerTests, CancellationsAreNeverLoggedAndKeepTheRecordedFailure) {
    DiagnosticFailureTracker tracker;
    EXPECT_TRUE(tracker.failed(FetchFailure::offline, false));
    EXPECT_FALSE(tracker.failed(FetchFailure::unauthorized, true)); // the task was cancelled
    EXPECT_FALSE(tracker.failed(std::make_error_code(std::errc::operation_canceled), false));
    EXPECT_FALSE(
        tracker.failed(std::system_error(std::make_error_code(std::errc::operation_canceled)), false));
    EXPECT_FALSE(tracker.failed(
        std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::operation_canceled))),
        false));
    EXPECT_FALSE(tracker.failed(CancelledRequest{}, false));
    EXPECT_EQ(tracker.last(), "FetchFailure#1");
    EXPECT_TRUE(tracker.succeeded());
}

// Only the `operation_canceled` condition counts. A timeout does not, the text "cancelled" in a
// `runtime_error` is not inspected, and both a null `exception_ptr` and one holding an int are
// rejected.
TEST(DiagnosticFailureTrackerTests, WhatCountsAsACancellation) {
    EXPECT_TRUE(
        DiagnosticFailureTracker::isCancellation(std::make_error_code(std::errc::operation_canceled)));
    EXPECT_FALSE(DiagnosticFailureTracker::isCancellation(std::make_error_code(std::errc::timed_out)));
    EXPECT_FALSE(DiagnosticFailureTracker::isCancellation(std::runtime_error("cancelled")));
    EXPECT_FALSE(DiagnosticFailureTracker::isCancellation(FetchFailure::offline));
    EXPECT_FALSE(DiagnosticFailureTracker::isCancellation(std::exception_ptr()));
    EXPECT_FALSE(DiagnosticFailureTracker::isCancellation(std::make_exception_ptr(7)));
}

} // namespace
