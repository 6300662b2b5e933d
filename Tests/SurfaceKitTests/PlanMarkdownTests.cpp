/*
 * Table-driven tests for PlanMarkdown: each PlanCase pairs a markdown string with the list of
 * blocks that blocks() must return in text order, and the suites group these cases by paragraphs,
 * headings, lists, quotes with tables, and fenced code. The case name serves as the gtest
 * parameter name through the lambda given to each instantiation, and PrintTo prints that same name
 * so failure output stays short. The plain tests at the end check the line-level helpers
 * headingLevel, isRule, bulletText, numberedItem and indentation on single lines.
 */
#include "SurfaceKit/PlanMarkdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace PlanMarkdown;
using Blocks = std::vector<Block>;

// One parameter row; name becomes the generated test name, so it must be a valid, unique gtest
// identifier within its suite.
struct PlanCase {
    const char* name;
    std::string markdown;
    Blocks blocks;
};

// gtest looks up PrintTo for a parameter type; without it, failures would show a byte dump of the
// struct instead of the case name.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanMarkdownTests : public testing::TestWithParam<PlanCase> {};

// Vector equality compares element by element, so the expected blocks must match in order as well
// as in content.
TEST_P(PlanMarkdownTests, ReadsBlocksInTextOrder) {
    EXPECT_EQ(blocks(GetParam().markdown), GetParam().blocks);
}

// Blank input, including tabs and no-break spaces, gives no blocks at all. Consecutive text lines
// are trimmed and joined with "\n", CRLF counts as one break, and a lone "\r" stays as text. Any
// line that starts a block (heading, rule, bullet, numbered item) ends the paragraph before it.
// "Title\n---" reads the hyphens as a rule, while "Title\n===" stays paragraph text.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, PlanMarkdownTests,
    testing::Values(PlanCase{"EmptyText", "", {}}, PlanCase{"OnlyBlankLines", "\n \t\n\u00a0\n", {}},
                    PlanCase{"LinesKeepTheirBreaksAndLoseTrailingSpace",
                             "  first  \r\nsecond\t\nthird",
                             {Paragraph{"first\nsecond\nthird"}}},
                    PlanCase{"LoneCarriageReturnStaysInItsLine", "a\rb\r\r\nc", {Paragraph{"a\rb\r\nc"}}},
                    PlanCase{"UnicodeSpacesAreTrimmed", "\u3000text\u2003\u00a0", {Paragraph{"text"}}},
                    PlanCase{"BlockBetweenParagraphLinesSplitsThem",
                             "a\n# H\nb\n---\nc\n- d\ne\n1. f\ng",
                             {Paragraph{"a"}, Heading{1, "H"}, Paragraph{"b"}, Rule{}, Paragraph{"c"},
                              Bullet{0, "d"}, Paragraph{"e"}, Numbered{0, "1", "f"}, Paragraph{"g"}}},
                    PlanCase{"SetextEqualsIsParagraphText", "Title\n===", {Paragraph{"Title\n==="}}},
                    PlanCase{"SetextHyphensAreARule", "Title\n---", {Paragraph{"Title"}, Rule{}}}),
    [](const auto& info) { return info.param.name; });

// A heading needs 1 to 6 hashes followed by a space or the end of the line. Seven hashes, a hash
// glued to a word, a hash followed by a tab, or a hash followed by a combining mark all stay
// paragraph text. Closing hashes stay in the title, and leading indentation and trailing spaces
// are dropped.
INSTANTIATE_TEST_SUITE_P(
    Headings, PlanMarkdownTests,
    testing::Values(PlanCase{"ClosingHashesKept", "## Title ##", {Heading{2, "Title ##"}}},
                    PlanCase{"HashesAloneAreAnEmptyHeading", "###", {Heading{3, ""}}},
                    PlanCase{"SixIsTheDeepest",
                             "###### six\n####### seven",
                             {Heading{6, "six"}, Paragraph{"####### seven"}}},
                    PlanCase{"HashDirectlyBeforeAWordOrTab", "#foo\n#\tfoo", {Paragraph{"#foo\n#\tfoo"}}},
                    PlanCase{"HashWithCombiningMarkIsNoHash", "#\u0301 x", {Paragraph{"#\u0301 x"}}},
                    PlanCase{"IndentedHeading", "   ## Steps  ", {Heading{2, "Steps"}}}),
    [](const auto& info) { return info.param.name; });

// Depth is leading columns divided by two, rounded down, capped at three. Eight spaces give 4 and
// are capped to 3, one space gives 0, and three give 1. A tab is worth four columns, and only
// ASCII space and tab count. A marker needs a following space, and "* * *" is read as a rule
// before it can be a bullet. Numbers are kept as written with "." or ")". "007" is accepted but
// "1234" is refused, and Arabic-Indic digits do not count.
INSTANTIATE_TEST_SUITE_P(
    Lists, PlanMarkdownTests,
    testing::Values(
        PlanCase{"NestedBulletsCappedAtDepthThree",
                 "Intro\r\nmore\n\n- a\n  - b\n    - c\n        - d",
                 {Paragraph{"Intro\nmore"}, Bullet{0, "a"}, Bullet{1, "b"}, Bullet{2, "c"}, Bullet{3, "d"}}},
        PlanCase{"OddIndentRoundsDown", " - a\n   - b", {Bullet{0, "a"}, Bullet{1, "b"}}},
        PlanCase{"TabCountsFourColumns", "\t- x", {Bullet{2, "x"}}},
        PlanCase{"OtherSpacesDoNotIndent", "\u3000\u3000- x", {Bullet{0, "x"}}},
        PlanCase{"AllBulletMarkers", "- a\n* b\n+ c", {Bullet{0, "a"}, Bullet{0, "b"}, Bullet{0, "c"}}},
        PlanCase{"NotBullets", "-\n-x\n**bold** word", {Paragraph{"-\n-x\n**bold** word"}}},
        PlanCase{"SpacedAsterisksAreARule", "* * *", {Rule{}}},
        PlanCase{"NumbersKeptAsWritten",
                 "1. one\n1) one\n12) twelve\n  007. seven",
                 {Numbered{0, "1", "one"}, Numbered{0, "1", "one"}, Numbered{0, "12", "twelve"},
                  Numbered{1, "007", "seven"}}},
        PlanCase{"NotNumbered",
                 "1234. x\n1.x\n1.\na. b\n\u0661. arabic",
                 {Paragraph{"1234. x\n1.x\n1.\na. b\n\u0661. arabic"}}}),
    [](const auto& info) { return info.param.name; });

// ">" with or without a following space starts a quote line. Consecutive quote lines join with
// "\n", a bare ">" gives an empty line, and "> > c" loses only the outer marker. Lines starting
// with "|" form one Code block with each line trimmed. A quote line and a table line each end the
// other's block.
INSTANTIATE_TEST_SUITE_P(
    QuotesAndTables, PlanMarkdownTests,
    testing::Values(
        PlanCase{"QuoteLinesJoin", "> a\n>b\n>\n> > c", {Quote{"a\nb\n\n> c"}}},
        PlanCase{"TextEndsAQuote", "> q\ntext", {Quote{"q"}, Paragraph{"text"}}},
        PlanCase{"QuoteEndsAParagraph", "text\n> q", {Paragraph{"text"}, Quote{"q"}}},
        PlanCase{
            "TableIsCode", "| a | b |\n  |---|---|  \n| 1 | 2 |", {Code{"| a | b |\n|---|---|\n| 1 | 2 |"}}},
        PlanCase{"TableAndQuoteEndEachOther", "| t\n> q\n| u", {Code{"| t"}, Quote{"q"}, Code{"| u"}}}),
    [](const auto& info) { return info.param.name; });

// A ``` or ~~~ fence keeps its lines untrimmed, blank ones included. Only the same marker closes
// it: "~~~ inner" inside a backtick fence is content, while an indented "```trailing" still closes
// it. An unclosed fence runs to the end of the text, and opening a fence first emits any quote
// that was open.
INSTANTIATE_TEST_SUITE_P(
    Fences, PlanMarkdownTests,
    testing::Values(PlanCase{"KeepsLinesAndBlanksAsWritten",
                             "text\n```swift\n  let x = 1  \n\n\t\n~~~ inner\n  ```trailing\nafter",
                             {Paragraph{"text"}, Code{"  let x = 1  \n\n\t\n~~~ inner"}, Paragraph{"after"}}},
                    PlanCase{"TildeFenceIgnoresBackticks", "~~~\n```\n~~~", {Code{"```"}}},
                    PlanCase{"EmptyFence", "```\n```", {Code{""}}},
                    PlanCase{"UnclosedFenceRunsToTheEnd", "```\na\n\nb", {Code{"a\n\nb"}}},
                    PlanCase{"UnclosedFenceWithNoLines", "```", {Code{""}}},
                    PlanCase{"FenceFlushesOpenBuffers", "> q\n```\nx\n```", {Quote{"q"}, Code{"x"}}}),
    [](const auto& info) { return info.param.name; });

// The level is the hash count, and only when a space or the end of the line follows. Seven hashes
// or a hash glued to text give std::nullopt.
TEST(PlanMarkdownLineTests, HeadingLevel) {
    EXPECT_EQ(headingLevel("# a"), 1);
    EXPECT_EQ(headingLevel("######"), 6);
    EXPECT_EQ(headingLevel("#######"), std::nullopt);
    EXPECT_EQ(headingLevel("a"), std::nullopt);
    EXPECT_EQ(headingLevel("#a"), std::nullopt);
}

// A rule needs three or more of one marker, with only spaces between them. Fewer than three, mixed
// markers, "=" and tab separators are all refused.
TEST(PlanMarkdownLineTests, RuleNeedsThreeOfOneMarker) {
    EXPECT_TRUE(isRule("---"));
    EXPECT_TRUE(isRule("_ _ _ _"));
    EXPECT_FALSE(isRule("--"));
    EXPECT_FALSE(isRule("-*-"));
    EXPECT_FALSE(isRule("==="));
    EXPECT_FALSE(isRule("-\t-\t-"));
}

// bulletText trims the text after the marker, and numberedItem needs a space after the delimiter.
// For indentation, "  \t x" is 2 spaces + 4 for the tab + 1 space = 7, so a tab adds a fixed four
// rather than advancing to a tab stop. A leading no-break space gives 0, so the count stops there
// instead of reaching the space after it.
TEST(PlanMarkdownLineTests, ItemTextsAndIndentation) {
    EXPECT_EQ(bulletText("-   spaced  "), "spaced");
    EXPECT_EQ(bulletText("-x"), std::nullopt);
    EXPECT_EQ(numberedItem("09) nine"), (NumberedItem{"09", "nine"}));
    EXPECT_EQ(numberedItem("9)nine"), std::nullopt);
    EXPECT_EQ(indentation("  \t x"), 7);
    EXPECT_EQ(indentation("\u00a0 x"), 0);
}

} // namespace
