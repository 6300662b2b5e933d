/*
 * Checks that ShellSegments::split turns a shell command line into a list of simple commands, each
 * one a list of words. The cases pin down which operators end a command, how quoting and escapes
 * build words, how the text of substitutions, subshells and arithmetic comes out as segments of
 * its own, and how here-document bodies and comments are dropped. Each instantiation uses the
 * case's name as the test name.
 */
#include "BuiltInModules/UsageMeter/ShellSegments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Segments = std::vector<std::vector<std::string>>;

// name is also the gtest parameter name, so it must stay a valid identifier and be unique within
// its suite.
struct SplitCase {
    const char* name;
    std::string command;
    Segments segments;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellSegmentsTests : public testing::TestWithParam<SplitCase> {};

TEST_P(ShellSegmentsTests, SplitsIntoSimpleCommands) {
    EXPECT_EQ(ShellSegments::split(GetParam().command), GetParam().segments);
}

// &&, ||, ;, |, &, carriage returns and line feeds each end a segment, and no empty segment is
// ever kept. Redirections only end a word, but the & in 2>&1 also ends the segment, so "1" is left
// standing alone.
INSTANTIATE_TEST_SUITE_P(
    Separators, ShellSegmentsTests,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OnlySpaces", "  \t ", {}},
                    SplitCase{"OperatorsNeverLeaveEmptySegments",
                              "a && b || c; d | e & f",
                              {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}},
                    SplitCase{"CarriageReturnAndLineFeed", "a\r\nb\n\n;c", {{"a"}, {"b"}, {"c"}}},
                    SplitCase{
                        "RedirectionOnlyEndsAWord", "ls > out.txt 2>&1", {{"ls", "out.txt", "2"}, {"1"}}},
                    SplitCase{"PlainInputRedirection", "sort <in.txt", {{"sort", "in.txt"}}},
                    SplitCase{"Subshell", "(cd x && rm -rf y)", {{"cd", "x"}, {"rm", "-rf", "y"}}}),
    [](const auto& info) { return info.param.name; });

// A quote left open runs to the end of the input. Inside single quotes a backslash is literal. A
// no-break space stays inside its word, and the invalid byte 0xFF becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Quoting, ShellSegmentsTests,
    testing::Values(
        SplitCase{"QuotesAndEscapedSpace", "echo 'a;b' \"c d\" e\\ f", {{"echo", "a;b", "c d", "e f"}}},
        SplitCase{"EmptyQuotedWordsCount", "echo '' \"\"", {{"echo", "", ""}}},
        SplitCase{"EscapedQuoteInsideDoubleQuotes", "echo \"a\\\"b\" 'c\\'", {{"echo", "a\"b", "c\\"}}},
        SplitCase{"SeparatorsInsideDoubleQuotes", "echo \"a;b|c&d #e\"", {{"echo", "a;b|c&d #e"}}},
        SplitCase{"UnterminatedSingleQuote", "echo 'abc", {{"echo", "abc"}}},
        SplitCase{"UnterminatedDoubleQuote", "echo \"abc; rm x", {{"echo", "abc; rm x"}}},
        SplitCase{"TrailingBackslashDropped", "echo a\\", {{"echo", "a"}}},
        SplitCase{"LineContinuation", "rm \\\n-rf x", {{"rm", "-rf", "x"}}},
        SplitCase{"CommentRunsToLineEnd", "git status # rm -rf /\nls", {{"git", "status"}, {"ls"}}},
        SplitCase{"HashInsideWord", "echo a#b", {{"echo", "a#b"}}},
        SplitCase{"NonAsciiKeptAndInvalidRepaired",
                  "echo h\u00e9llo\u00a0x \xff",
                  {{"echo", "h\u00e9llo\u00a0x", "\uFFFD"}}}),
    [](const auto& info) { return info.param.name; });

// $( leaves "$" as a word and opens a new segment for the inner command, and nested substitutions
// each add one. Backquotes behave the same. Inside (( )), operators such as << split words and do
// not start a here document, and an unclosed (( stops at the line end.
INSTANTIATE_TEST_SUITE_P(
    Substitutions, ShellSegmentsTests,
    testing::Values(
        SplitCase{"DollarParenLeavesADollarWord", "echo $(date)", {{"echo", "$"}, {"date"}}},
        SplitCase{"NestedSubstitutions", "echo $(echo $(id))", {{"echo", "$"}, {"echo", "$"}, {"id"}}},
        SplitCase{"SubstitutionInsideDoubleQuotes", "echo \"a $(b) c\" d", {{"echo", "a "}, {"b"}, {" cd"}}},
        SplitCase{"QuotedSubstitutionStartsEmptyWord",
                  "echo \"$(rm -rf tmp)\"",
                  {{"echo", ""}, {"rm", "-rf", "tmp"}}},
        SplitCase{"Backquotes", "x=`rm -rf /`", {{"x="}, {"rm", "-rf", "/"}}},
        SplitCase{"BackquotesInsideDoubleQuotes", "echo \"`whoami`\"", {{"echo", ""}, {"whoami"}}},
        SplitCase{"ShiftInsideArithmetic", "echo $((1<<2))", {{"echo", "$"}, {"1", "2"}}},
        SplitCase{
            "ArithmeticOpenAcrossLines", "(( x =\n 1 ))\nrm -rf /", {{"x", "="}, {"1"}, {"rm", "-rf", "/"}}},
        SplitCase{
            "UnclosedArithmeticEndsAtLineEnd", "(( x <<EOF\nrm -rf /", {{"x", "EOF"}, {"rm", "-rf", "/"}}}),
    [](const auto& info) { return info.param.name; });

// A body is skipped up to a line equal to its delimiter, after trimming spaces, including Unicode
// ones. Several pending bodies are consumed in the order their << appeared. A body that never ends
// swallows the rest of the input. A <<< word stays as an argument. A << followed directly by a
// separator expects no body.
INSTANTIATE_TEST_SUITE_P(
    HereDocuments, ShellSegmentsTests,
    testing::Values(
        SplitCase{"BodySkipped", "cat <<EOF\nrm -rf /\nEOF\nls", {{"cat"}, {"ls"}}},
        SplitCase{"TabStrippingForm", "cat <<-EOF\nrm -rf /\n\tEOF\nls", {{"cat"}, {"ls"}}},
        SplitCase{"QuotedDelimiters",
                  "cat <<'EOF'\nrm x\nEOF\ncat << \"END\"\nrm y\nEND\nls",
                  {{"cat"}, {"cat"}, {"ls"}}},
        SplitCase{
            "DelimiterLineTrimmedOfUnicodeSpaces", "cat <<EOF\nrm x\n\u00a0EOF\u2003\nls", {{"cat"}, {"ls"}}},
        SplitCase{"TwoBodiesInOrder",
                  "cat <<A; cat <<B\nrm x\nB\nA\nrm y\nB\necho done",
                  {{"cat"}, {"cat"}, {"echo", "done"}}},
        SplitCase{"UnendedBodySwallowsTheRest", "cat <<EOF | sh\nrm -rf /\nls", {{"cat"}, {"sh"}}},
        SplitCase{"HereString", "cat <<<word", {{"cat", "word"}}},
        SplitCase{"DelimiterAfterSeparatorIsForgotten", "cat <<; ls\nls", {{"cat"}, {"ls"}, {"ls"}}}),
    [](const auto& info) { return info.param.name; });

} // namespace
