/*
 * Checks that DiagnosticRingBuffer keeps only its newest entries up to its capacity, reports them
 * oldest first, and treats any capacity below one as one.
 */
#include "KestovarCore/Diagnostics/DiagnosticRingBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(DiagnosticRingBufferTests, CapacityBelowOneHoldsOneElement) {
    for (int capacity : {0, -5}) {
        DiagnosticRingBuffer<std::string> ring(capacity);
        ring.append("a");
        ring.append("b");
        EXPECT_EQ(ring.elements(), Lines{"b"}) << capacity;
    }
}

// Seven appends at capacity 3 wrap the write position more than once, and elements() must still
// start from the oldest survivor.
TEST(DiagnosticRingBufferTests, KeepsTheNewestOldestFirst) {
    DiagnosticRingBuffer<std::string> ring(3);
    EXPECT_EQ(ring.elements(), Lines{});
    ring.append("a");
    ring.append("b");
    EXPECT_EQ(ring.elements(), (Lines{"a", "b"}));
    ring.append("c");
    ring.append("d");
    EXPECT_EQ(ring.elements(), (Lines{"b", "c", "d"}));
    for (const char* more : {"e", "f", "g"}) {
        ring.append(more);
    }
    EXPECT_EQ(ring.elements(), (Lines{"e", "f", "g"}));
    ring.append("h");
    EXPECT_EQ(ring.elements(), (Lines{"f", "g", "h"}));
}

} // namespace
