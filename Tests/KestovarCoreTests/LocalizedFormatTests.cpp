/*
 * Tests LocalizedFormat::format. It expands printf-style directives, %@ for objects and n$ for
 * argument positions, against a list of FormatArgument values, and writes decimals with the given
 * locale's separator. The helper defaults to en_US. The last test shows that a damaged format
 * gives bounded text instead of failing.
 */
#include "KestovarCore/LocalizedFormat.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <vector>

namespace {

std::string format(std::string_view text, std::vector<FormatArgument> arguments,
                   const icu::Locale& locale = icu::Locale("en", "US")) {
    return LocalizedFormat::format(text, arguments, locale);
}

TEST(LocalizedFormatTests, ObjectAndIntegerDirectives) {
    EXPECT_EQ(format("%@ has %lld sessions", {"claude", 3}), "claude has 3 sessions");
    EXPECT_EQ(format("%d/%ld/%lld/%i", {1, 2L, 3LL, -4}), "1/2/3/-4");
    EXPECT_EQ(format("100%%", {}), "100%");
    EXPECT_EQ(format("%05d|%-3d|%x", {42, 7, 255}), "00042|7  |ff");
    EXPECT_EQ(format("%lld", {9'000'000'000LL}), "9000000000");
}

TEST(LocalizedFormatTests, PositionalArgumentsMayBeReordered) {
    EXPECT_EQ(format("%2$lld de %1$@", {"Kestovar", 5}), "5 de Kestovar");
    EXPECT_EQ(format("%1$@ %1$@", {"echo"}), "echo echo");
}

TEST(LocalizedFormatTests, DecimalSeparatorFollowsTheLocale) {
    // 42.25 is exact in binary, so this is a true tie; it rounds to the even digit, giving 42.2.
    EXPECT_EQ(format("%.1f%%", {42.25}), "42.2%");
    EXPECT_EQ(format("%.1f%%", {42.25}, icu::Locale("pt", "BR")), "42,2%");
    EXPECT_EQ(format("%.2f", {3}, icu::Locale("es", "ES")), "3,00");
}

TEST(LocalizedFormatTests, DamagedFormatsNeverMisbehave) {
    // A missing argument expands to nothing.
    EXPECT_EQ(format("%@ and %@", {"one"}), "one and ");
    // When the directive and the argument type disagree, the argument is printed as it is.
    EXPECT_EQ(format("%d", {"text"}), "text");
    EXPECT_EQ(format("%@", {12}), "12");
    // Directives the formatter does not handle, like %n and %k, are copied literally.
    EXPECT_EQ(format("%s %n %k", {"a"}), "a %n %k");
    EXPECT_EQ(format("trailing %", {}), "trailing %");
    // A position beyond the argument list gives empty text.
    EXPECT_EQ(format("%9$@", {"a"}), "");
    // A huge width is capped, so the output here is exactly 1000 characters.
    EXPECT_EQ(format("%99999999999d", {1}).size(), 1000u);
    EXPECT_EQ(format("%.99999999f", {1.0}).empty(), false);
}

} // namespace
