/*
 * Checks the text helpers that work in grapheme clusters, that is user-perceived characters. A
 * combining mark joins its base, ZWJ emoji sequences and flag pairs are one character each, and CR
 * LF is one character. Counting, splitting into views, prefixes, clipping with an ellipsis and
 * line splitting all use these boundaries.
 */
#include "KestovarCore/GraphemeText.h"

#include <gtest/gtest.h>

namespace {

struct CountCase {
    const char* name;
    std::string text;
    std::size_t count;
};

// gtest names a failing case through this overload, showing its label instead of the raw text
// bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphemeCountTests : public testing::TestWithParam<CountCase> {};

TEST_P(GraphemeCountTests, CountsUserPerceivedCharacters) {
    EXPECT_EQ(GraphemeText::count(GetParam().text), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GraphemeCountTests,
    testing::Values(CountCase{"Empty", "", 0}, CountCase{"Ascii", "hello", 5},
                    CountCase{"Accented", "caf\u00e9", 4}, CountCase{"CombiningMark", "cafe\u0301", 4},
                    CountCase{"FamilyEmoji", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
                    CountCase{"Flag", "\U0001F1EA\U0001F1F8!", 2}, CountCase{"CrLfIsOne", "a\r\nb", 3},
                    CountCase{"InvalidUtf8",
                              std::string("a\xff"
                                          "b"),
                              3}),
    [](const auto& info) { return info.param.name; });

TEST(GraphemeTextTests, ClustersCoverTheTextInOrder) {
    using Views = std::vector<std::string_view>;
    EXPECT_EQ(GraphemeText::clusters(""), Views{});
    EXPECT_EQ(GraphemeText::clusters("e\u0301x\r\n\U0001F1EA\U0001F1F8"),
              (Views{"e\u0301", "x", "\r\n", "\U0001F1EA\U0001F1F8"}));
}

TEST(GraphemeTextTests, PrefixNeverSplitsACluster) {
    EXPECT_EQ(GraphemeText::prefix("cafe\u0301s", 4), "cafe\u0301");
    EXPECT_EQ(GraphemeText::prefix("abc", 0), "");
    EXPECT_EQ(GraphemeText::prefix("abc", 10), "abc");
}

TEST(GraphemeTextTests, ClipAddsEllipsisOnlyWhenTooLong) {
    EXPECT_EQ(GraphemeText::clip("abcdef", 6), "abcdef");
    // With a limit of 6, seven characters are too many, so five characters plus the ellipsis fill
    // the six slots.
    EXPECT_EQ(GraphemeText::clip("abcdefg", 6), "abcde\u2026");
    EXPECT_EQ(GraphemeText::clip("\U0001F468\u200D\U0001F469\u200D\U0001F467xyz", 2),
              "\U0001F468\u200D\U0001F469\u200D\U0001F467\u2026");
    // A limit of 1 leaves room only for the ellipsis, and a limit of 0 gives an empty string.
    EXPECT_EQ(GraphemeText::clip("abc", 1), "\u2026");
    EXPECT_EQ(GraphemeText::clip("abc", 0), "");
}

TEST(GraphemeTextTests, SplitLinesOnEveryBreakForm) {
    using V = std::vector<std::string>;
    EXPECT_EQ(GraphemeText::splitLines("a\nb\r\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(GraphemeText::splitLines("a\u0085b\u2028c\u2029d"), (V{"a", "b", "c", "d"}));
    // Vertical tab and form feed also end a line.
    EXPECT_EQ(GraphemeText::splitLines("a\vb\fc"), (V{"a", "b", "c"}));
    // A trailing break leaves an empty final line, and empty text is one empty line.
    EXPECT_EQ(GraphemeText::splitLines("a\n"), (V{"a", ""}));
    EXPECT_EQ(GraphemeText::splitLines(""), (V{""}));
    EXPECT_EQ(GraphemeText::splitLines("\r\n\r\n"), (V{"", "", ""}));
}

} // namespace
