/*
 * Checks the fixed-buffer renderers used on the signal path. render writes the marker line into a
 * caller buffer and returns its length, cutting it to fit while keeping the line feed. The
 * last-exception helpers build a head with a vetted name and a tail of hex addresses, and
 * renderLastException places the redacted reason between them within a capacity. The tail's room
 * is kept before the reason's.
 */
#include "KestovarCore/Diagnostics/CrashMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

std::string rendered(int signal, std::int64_t epoch, std::size_t capacity = CrashMarker::kCapacity) {
    // The '#' fill is dropped by the resize to the returned length, so only the bytes render
    // reports are compared.
    std::string buffer(capacity, '#');
    buffer.resize(CrashMarker::render(signal, epoch, buffer.data(), capacity));
    return buffer;
}

std::string lastException(std::string_view head, std::optional<std::string_view> reason,
                          std::string_view tail, std::size_t capacity = CrashMarker::kLastExceptionCapacity,
                          const CrashReportText::PersonalPaths& paths = {}) {
    std::string buffer(capacity, '#');
    buffer.resize(CrashMarker::renderLastException(head, reason, tail, buffer.data(), capacity, paths));
    return buffer;
}

TEST(CrashMarkerTests, MarkerIsALogLineWithTheEpochInPlaceOfTheTimestamp) {
    // A negative epoch clamps to 0. Unknown numbers are named "other", and a negative number
    // prints as 0.
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000),
              "epoch=1717000000 crash error signal name=SIGSEGV number=11\n");
    EXPECT_EQ(rendered(SIGBUS, 0), "epoch=0 crash error signal name=SIGBUS number=7\n");
    EXPECT_EQ(rendered(SIGABRT, -5), "epoch=0 crash error signal name=SIGABRT number=6\n");
    EXPECT_EQ(rendered(8, 12), "epoch=12 crash error signal name=other number=8\n");
    EXPECT_EQ(rendered(-3, 12), "epoch=12 crash error signal name=other number=0\n");
}

TEST(CrashMarkerTests, SignalNamesFollowTheSystemNumbers) {
    // Only 4, 5, 6, 7 and 11 have names. Every other number, 0 included, is "other".
    const std::vector<std::pair<int, std::string>> expected{
        {4, "SIGILL"}, {5, "SIGTRAP"}, {6, "SIGABRT"},  {7, "SIGBUS"}, {8, "other"},
        {9, "other"},  {10, "other"},  {11, "SIGSEGV"}, {0, "other"},  {64, "other"},
    };
    for (const auto& [number, name] : expected) {
        EXPECT_EQ(CrashMarker::signalName(number), name) << number;
    }
}

TEST(CrashMarkerTests, ACutMarkerStillEndsWithALineFeed) {
    // The last byte is always kept for the line feed. At 10 bytes, 9 characters plus '\n' remain;
    // at 1, only '\n'; at 0, nothing. One byte short of the full size loses the final digit of 11.
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000, 10), "epoch=171\n");
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000, 1), "\n");
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000, 0), "");
    std::string exact = "epoch=1717000000 crash error signal name=SIGSEGV number=11\n";
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000, exact.size()), exact);
    EXPECT_EQ(rendered(SIGSEGV, 1'717'000'000, exact.size() - 1),
              "epoch=1717000000 crash error signal name=SIGSEGV number=1\n");
    // The largest epoch still fits the default capacity.
    EXPECT_EQ(rendered(SIGSEGV, INT64_MAX),
              "epoch=9223372036854775807 crash error signal name=SIGSEGV number=11\n");
}

TEST(CrashMarkerTests, HeadShowsOnlySafeExceptionNames) {
    EXPECT_EQ(
        CrashMarker::lastExceptionHead("2025-03-04T09:15:02.123+01:00", "out_of_range"),
        "  last exception thrown at 2025-03-04T09:15:02.123+01:00 (it may have been caught): out_of_range: ");
    EXPECT_EQ(CrashMarker::lastExceptionHead("T", "bad name"),
              "  last exception thrown at T (it may have been caught): other: ");
    // A name of 41 characters is too long; 40 or fewer with safe characters is kept. Spaces and
    // the empty name also give "other".
    EXPECT_EQ(CrashMarker::lastExceptionHead("T", std::string(41, 'x')),
              "  last exception thrown at T (it may have been caught): other: ");
    EXPECT_EQ(CrashMarker::lastExceptionHead("T", ""),
              "  last exception thrown at T (it may have been caught): other: ");
}

TEST(CrashMarkerTests, TailListsTheFirst24AddressesInLowercaseHex) {
    std::vector<std::uintptr_t> addresses;
    // Of 30 addresses, only the first 24 (0xabc0 to 0xabd7) are listed. The 24 'x' counted are
    // their "0x" prefixes.
    for (std::uintptr_t i = 0; i < 30; ++i) {
        addresses.push_back(0xABC0 + i);
    }
    std::string tail = CrashMarker::lastExceptionTail(addresses);
    EXPECT_TRUE(tail.starts_with("\n  addresses: 0xabc0 0xabc1 ")) << tail;
    EXPECT_TRUE(tail.ends_with(" 0xabd7\n")) << tail;
    EXPECT_EQ(std::count(tail.begin(), tail.end(), 'x'), 24);
    // An empty list still gives the label, with its trailing space.
    EXPECT_EQ(CrashMarker::lastExceptionTail({}), "\n  addresses: \n");
    std::vector<std::uintptr_t> one{0x7f0011223344};
    EXPECT_EQ(CrashMarker::lastExceptionTail(one), "\n  addresses: 0x7f0011223344\n");
}

TEST(CrashMarkerTests, LastExceptionWithoutReasonIsHeadThenTail) {
    EXPECT_EQ(lastException("HEAD: ", std::nullopt, "\n  addresses: 0x1\n"), "HEAD: \n  addresses: 0x1\n");
}

TEST(CrashMarkerTests, LastExceptionReasonIsRedactedAndKeptTo800Bytes) {
    EXPECT_EQ(lastException("H: ", "open \"secret\" at /home/ada/notes.txt", "\nT\n"),
              "H: open \"…\" at ~/…\nT\n");

    // 5000 bytes are cut to 800: 797 'a' plus the 3-byte ellipsis.
    std::string text = lastException("H: ", std::string(5000, 'a'), "\nT\n");
    // Skips the 3-byte head "H: " and the 3-byte tail "\nT\n".
    std::string reason = text.substr(3, text.size() - 3 - 3);
    EXPECT_EQ(reason.size(), 800u);
    EXPECT_EQ(reason, std::string(797, 'a') + "…");
    EXPECT_TRUE(text.ends_with("\nT\n"));

    // The custom temporary folder is recognised, and the path runs to the end of the text.
    CrashReportText::PersonalPaths paths{"/root", "/scratch/tmp"};
    EXPECT_EQ(lastException("", "cache /scratch/tmp/k1/x.db", "", 100, paths), "cache <tmp>");
}

TEST(CrashMarkerTests, TheTailKeepsItsRoomAndEverythingStaysInTheCapacity) {
    // 10 bytes of head, 10 of tail: the reason gets the 12 bytes between.
    std::string text = lastException("0123456789", std::string(50, 'r'), "abcdefghij", 32);
    // 32 − 10 − 10 leaves 12 bytes for the reason: 9 'r' plus the 3-byte ellipsis.
    EXPECT_EQ(text, "0123456789" + std::string(9, 'r') + "…" + "abcdefghij");
    EXPECT_EQ(text.size(), 32u);
    // A tail longer than the capacity leaves no room for a reason and is cut.
    EXPECT_EQ(lastException("HEAD", "reason", std::string(20, 't'), 12), "HEAD" + std::string(8, 't'));
    // A head longer than the capacity is cut to it, and nothing else is written.
    EXPECT_EQ(lastException(std::string(20, 'h'), "reason", "tail", 12), std::string(12, 'h'));
}

} // namespace
