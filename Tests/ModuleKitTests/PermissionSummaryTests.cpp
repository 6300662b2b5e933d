#include "ModuleKit/PermissionSummary.h"
#include "ModuleKit/PermissionText.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The name field becomes the test's suffix through the lambda at instantiation, so it must be
// unique and a valid gtest name.
struct SummaryCase {
    const char* name;
    std::string tool;
    json input;
    std::string summary;
};

class SummaryTests : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTests, SummarizesTheToolInput) {
    const auto& c = GetParam();
    EXPECT_EQ(PermissionSummary::summarize(c.tool, c.input), c.summary);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SummaryTests,
    testing::Values(
        SummaryCase{"PatchHeaders",
                    "apply_patch",
                    {{"command", "*** Begin Patch\n*** Update File: src/a.c\n@@ x\n*** Add File:  b.c \n"
                                 "*** Delete File:   \n*** End Patch"}},
                    "src/a.c\nb.c"},
        SummaryCase{
            "PatchWithoutHeaders", "apply_patch", {{"command", "echo hi\nmore"}}, "echo hi\u23CEmore"},
        SummaryCase{
            "PermissionsReason", "request_permissions", {{"reason", "need net"}, {"path", "/x"}}, "need net"},
        SummaryCase{"EmptyReasonFallsBack", "request_permissions", {{"reason", ""}, {"path", "/x"}}, "/x"},
        SummaryCase{"StdinCrLf", "write_stdin", {{"chars", "ls\r\n"}}, "ls\u23CE"},
        SummaryCase{"StdinInterrupt", "write_stdin", {{"chars", "\x03"}}, "^C"},
        SummaryCase{"StdinSpaces", "write_stdin", {{"chars", "   "}}, "\u2423\u2423\u2423"},
        SummaryCase{"StdinTabEscapeDelete",
                    "write_stdin",
                    {{"chars", "\t\x1b\x7f\x1c\xc2\x85"}},
                    "\u21E5\u238B\u232B\\u{1C}\\u{85}"},
        SummaryCase{"StdinLoneLineFeedsAndNul",
                    "write_stdin",
                    {{"chars", std::string("a\n\n\0b", 5)}},
                    "a\u23CE\u23CE\\u{0}b"},
        SummaryCase{"PlanTitle", "ExitPlanMode", {{"plan", "\n\n# \n## Title here\nbody"}}, "Title here"},
        SummaryCase{"PlanWithoutTitleFallsBack", "ExitPlanMode", {{"plan", "#\n ## "}, {"prompt", "p"}}, "p"},
        SummaryCase{"PlanMissing", "ExitPlanMode", json::object(), "ExitPlanMode"},
        SummaryCase{"GenericKeyOrder", "Edit", {{"url", "u"}, {"path", "p"}, {"file_path", "f"}}, "f"},
        SummaryCase{"GenericKeysAreNotTrimmed", "Bash", {{"command", "  ls -la  "}}, "  ls -la  "},
        SummaryCase{"MistypedKeysAreSkipped", "Grep", {{"command", 3}, {"pattern", "todo"}}, "todo"},
        SummaryCase{"EmptyInput", "WebFetch", json::object(), "WebFetch"},
        SummaryCase{"NotAnObject", "WebFetch", json::array({1}), "WebFetch"},
        // Text that could hide or reorder a command on the card is shown.
        SummaryCase{"BidiOverrideShown",
                    "Bash",
                    {{"command", "rm -rf /tmp/x \u202E#gpj.txt"}},
                    "rm -rf /tmp/x \\u{202E}#gpj.txt"},
        SummaryCase{"IsolatesAndMarksShown",
                    "Bash",
                    {{"command", "a\u2066b\u2069\u200E\u200F"}},
                    "a\\u{2066}b\\u{2069}\\u{200E}\\u{200F}"},
        SummaryCase{"CarriageReturnShown",
                    "Bash",
                    {{"command", "safe\rrm -rf ~\x1b[2K"}},
                    "safe\u23CErm -rf ~\u238B[2K"},
        SummaryCase{"TabStays", "Bash", {{"command", "printf 'a\tb'"}}, "printf 'a\tb'"},
        SummaryCase{
            "PatchPathShown", "apply_patch", {{"command", "*** Add File: a\u202Eb.c"}}, "a\\u{202E}b.c"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only apply_patch yields files. Paths keep their order and repeats, "Move to" lines add nothing,
// and a non-string command yields an empty list.
TEST(PermissionSummaryTests, FilesOnlyForPatches) {
    json patch = {{"command", "*** Update File: src/a.c\n*** Add File: b.c\n*** Update File: src/a.c\n"
                              "*** Move to: c.c\n"}};
    EXPECT_EQ(PermissionSummary::files("apply_patch", patch),
              (std::vector<std::string>{"src/a.c", "b.c", "src/a.c"}));
    EXPECT_TRUE(PermissionSummary::files("Edit", patch).empty());
    EXPECT_TRUE(PermissionSummary::files("apply_patch", {{"command", 1}}).empty());
    // patchedFiles splits at CR LF and at the line separator U+2028, so "z" does not end up in the
    // path "y".
    EXPECT_EQ(PermissionSummary::patchedFiles("*** Add File: x\r\n*** Delete File: y\u2028z"),
              (std::vector<std::string>{"x", "y"}));
}

// networkTarget needs the tool name "Bash" and a string description that starts with
// "network-access" in exact case. The rest of the description is trimmed and must not be empty.
// summarize ignores the description and shows the command.
TEST(PermissionSummaryTests, NetworkTargetOnlyFromBashDescriptions) {
    json bash = {{"command", "curl example"}, {"description", "network-access  host:443 "}};
    EXPECT_EQ(PermissionSummary::networkTarget("Bash", bash), "host:443");
    EXPECT_EQ(PermissionSummary::summarize("Bash", bash), "curl example");
    EXPECT_EQ(PermissionSummary::networkTarget("Shell", bash), std::nullopt);
    EXPECT_EQ(PermissionSummary::networkTarget("Bash", {{"description", "network-access"}}), std::nullopt);
    EXPECT_EQ(PermissionSummary::networkTarget("Bash", {{"description", "network-access   "}}), std::nullopt);
    EXPECT_EQ(PermissionSummary::networkTarget("Bash", {{"description", "Network-access host"}}),
              std::nullopt);
    EXPECT_EQ(PermissionSummary::networkTarget("Bash", {{"description", 7}}), std::nullopt);
}

// plan returns text only for ExitPlanMode with a string plan. planTitle strips the leading hashes
// and any spaces or tabs around the title, and gives nullopt when no heading has any text.
TEST(PermissionSummaryTests, PlanAndTitle) {
    EXPECT_EQ(PermissionSummary::plan("ExitPlanMode", {{"plan", "## Migrate the cache"}}),
              "## Migrate the cache");
    EXPECT_EQ(PermissionSummary::plan("Bash", {{"plan", "x"}}), std::nullopt);
    EXPECT_EQ(PermissionSummary::plan("ExitPlanMode", {{"plan", false}}), std::nullopt);
    EXPECT_EQ(PermissionSummary::planTitle("## Migrate the cache"), "Migrate the cache");
    EXPECT_EQ(PermissionSummary::planTitle(" \t### \t Steps\t"), "Steps");
    EXPECT_EQ(PermissionSummary::planTitle("#\n##\n\n"), std::nullopt);
    EXPECT_EQ(PermissionSummary::planTitle(""), std::nullopt);
}

TEST(PermissionTextTests, VisibleKeepsOrdinaryTextAndRepairsBrokenBytes) {
    EXPECT_EQ(PermissionText::visible("grüße 日本 👍🏽"), "grüße 日本 👍🏽");
    // The literal is split so the hex escape \xff ends before "b"; written as one literal, "b"
    // would be read as another hex digit. The invalid byte becomes U+FFFD.
    EXPECT_EQ(PermissionText::visible("a\xff"
                                      "b"),
              "a\uFFFDb");
    EXPECT_EQ(PermissionText::visible(""), "");
    EXPECT_EQ(PermissionText::visibleKeystrokes(""), "");
    // The ideographic space U+3000 is marked like an ASCII space when the input is nothing but
    // spaces. Once a letter appears, as in " a ", the spaces stay as they are.
    EXPECT_EQ(PermissionText::visibleKeystrokes(" \u3000 "), "\u2423\u2423\u2423");
    EXPECT_EQ(PermissionText::visibleKeystrokes(" a "), " a ");
}

TEST(PermissionTextTests, Trimming) {
    // trim also removes line breaks and U+2028. trimSpaces removes only spaces and tabs, so it
    // stops at the trailing newline and keeps the space before it.
    EXPECT_EQ(PermissionText::trim("\n\t maybe \u2028\r\n"), "maybe");
    EXPECT_EQ(PermissionText::trimSpaces("\t a \n"), "a \n");
    EXPECT_EQ(PermissionText::trim("   "), "");
    // lines splits at CR LF, lone CR, LF, NEL and U+2029, and drops empty lines, including the
    // blank line after the first break.
    EXPECT_EQ(PermissionText::lines("a\r\n\nb\rc\u0085\u2029"), (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace
