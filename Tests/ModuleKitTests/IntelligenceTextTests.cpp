#include "ModuleKit/IntelligenceText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Edge = IntelligenceRequest::Edge;

struct FittingCase {
    const char* name;
    std::string text;
    int maximum;
    std::string start; // keeping the start
    std::string end;   // keeping the end
};

class FittingTests : public testing::TestWithParam<FittingCase> {};

TEST_P(FittingTests, CutsAtLineBoundariesWherePossible) {
    const auto& c = GetParam();
    EXPECT_EQ(IntelligenceText::fitting(c.text, c.maximum, Edge::start), c.start);
    EXPECT_EQ(IntelligenceText::fitting(c.text, c.maximum, Edge::end), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FittingTests,
    testing::Values(FittingCase{"ThreeLines", "line1\nline2\nline3", 8, "line1", "line3"},
                    FittingCase{"NoLineBreakIsAHardCut", "abcdefghijklmnopqrstuvwxyz0123", 10, "abcdefghij",
                                "uvwxyz0123"},
                    FittingCase{"ZeroGivesNothing", "abc", 0, "", ""},
                    FittingCase{"NegativeGivesNothing", "abc", -5, "", ""},
                    FittingCase{"FittingTextIsUnchanged", "ab\ncd", 5, "ab\ncd", "ab\ncd"},
                    FittingCase{"EmptyText", "", 3, "", ""},
                    // The cut already falls on a line boundary: the piece is kept whole.
                    FittingCase{"CutRightAtABreak", "ab\ncd", 2, "ab", "cd"},
                    // The only break sits at the piece's outer edge: nothing would remain, so a hard cut.
                    FittingCase{"BreakOnlyAtTheOuterEdge", "\nabcdef\n", 4, "\nabc", "def\n"},
                    // CR LF is one character and one break.
                    FittingCase{"CarriageReturnLineFeed", "ab\r\ncd", 3, "ab", "cd"},
                    FittingCase{"OtherBreaks", "one\u2028two\u0085six", 6, "one", "six"},
                    FittingCase{"VerticalTabAndFormFeed", "ab\vcd\fef", 4, "ab", "ef"},
                    // Counts are user-perceived characters, not bytes.
                    FittingCase{"Graphemes", "\U0001F44D\U0001F3FDe\u0301\U0001F1E9\U0001F1EAxyz", 3,
                                "\U0001F44D\U0001F3FDe\u0301\U0001F1E9\U0001F1EA", "xyz"},
                    FittingCase{"GraphemesBeforeABreak", "\u00e9\u00e9\n\U0001F44D\U0001F44D\U0001F44D", 4,
                                "\u00e9\u00e9", "\U0001F44D\U0001F44D\U0001F44D"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
