/*
 * Checks how crash text is cleaned before it is written. redacted turns home paths into ~ or ~/…,
 * temporary paths into <tmp>, quoted text into "…" or '…', line breaks into ⏎ and other control
 * bytes into spaces, then cuts to a byte limit on a character boundary with an ellipsis. redact
 * does the same into a caller's buffer range. exceptionBlock assembles the report lines with its
 * own limits, and PersonalPaths::fromEnvironment derives the user's own folders from HOME and
 * TMPDIR.
 */
#include "KestovarCore/Diagnostics/CrashReportText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using CrashReportText::PersonalPaths;

// name is both the test's suffix and what gets printed when a case fails.
struct RedactionCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const RedactionCase& redaction) {
    return out << redaction.name;
}

class RedactionTests : public testing::TestWithParam<RedactionCase> {};

TEST_P(RedactionTests, CutsPersonalDataOut) {
    // Besides the usual home and temporary prefixes, /root counts as the user's home and
    // /scratch/t as the user's temporary folder.
    const PersonalPaths paths{"/root", "/scratch/t"};
    EXPECT_EQ(CrashReportText::redacted(GetParam().input, 400, paths), GetParam().expected);
}

// Among the rows: DEL (0x7f) is not treated as a control. An apostrophe after a letter, ASCII or
// not, does not open a quote. An unclosed quote hides everything to the end. A path ends at
// whitespace, a colon, or a closing bracket, brace or bar, and a quote inside a path is swallowed
// with it.
INSTANTIATE_TEST_SUITE_P(
    Table, RedactionTests,
    testing::Values(RedactionCase{"plain", "plain text 42", "plain text 42"},
                    RedactionCase{"crlfIsOneSymbol", "one\r\ntwo", "one ⏎ two"},
                    RedactionCase{"lfAndCr", "a\nb\rc\n\nd", "a ⏎ b ⏎ c ⏎  ⏎ d"},
                    RedactionCase{"controlsBecomeSpaces",
                                  "a\tb\x01"
                                  "c\x7f",
                                  "a b c\x7f"},
                    RedactionCase{"macHomeKeepsLineNumber", "file /Users/ada/src/main.swift:42: boom",
                                  "file ~/…:42: boom"},
                    RedactionCase{"homeFolderAlone", "in /Users/ada", "in ~"},
                    RedactionCase{"homeFolderBeforeDelimiter", "(/home/ada) and [/home/bob]", "(~) and [~]"},
                    RedactionCase{"linuxHome", "at /home/ada/projects/x.cpp line 3", "at ~/… line 3"},
                    RedactionCase{"ownHomeOutsideHome", "config /root/.config/kestovar/x.json; retry",
                                  "config ~/…; retry"},
                    RedactionCase{"ownHomeNeedsTheWholeName", "/rootless/x", "/rootless/x"},
                    RedactionCase{"macTemporary", "/private/var/folders/xy/T/tmp.1/f (gone)", "<tmp> (gone)"},
                    RedactionCase{"macTemporaryShort", "/var/folders/xy/T/x|y", "<tmp>|y"},
                    RedactionCase{"linuxTemporary", "/tmp/kestovar-1/a.json: bad", "<tmp>: bad"},
                    RedactionCase{"varTmp", "/var/tmp/a b", "<tmp> b"},
                    RedactionCase{"ownTemporary", "wrote /scratch/t/abc/def}", "wrote <tmp>}"},
                    RedactionCase{"temporaryInsideHome", "/home/ada/tmp/x", "~/…"},
                    RedactionCase{"otherPathsStay", "/usr/lib/libQt6Core.so.6", "/usr/lib/libQt6Core.so.6"},
                    RedactionCase{"doubleQuoted", "key \"token\" missing", "key \"…\" missing"},
                    RedactionCase{"escapedQuoteInside", "say \"a \\\"b\\\" c\" end", "say \"…\" end"},
                    RedactionCase{"singleQuoted", "key 'abc' missing", "key '…' missing"},
                    RedactionCase{"apostrophe", "don't stop", "don't stop"},
                    RedactionCase{"apostropheAfterNonAscii", "café's menu", "café's menu"},
                    RedactionCase{"apostropheThenQuote", "it's 'quoted'", "it's '…'"},
                    RedactionCase{"apostrophesInsideQuote", "'rock'n'roll' band", "'…' band"},
                    RedactionCase{"quoteClosedByTheLastByte", "'a'", "'…'"},
                    RedactionCase{"quoteAtTheEnd", "trailing '", "trailing '…"},
                    RedactionCase{"unterminatedQuoteHidesTheRest", "bad \"rest of /home/x", "bad \"…"},
                    RedactionCase{"quoteInsidePathIsDropped", "/home/ada/\"x\" y", "~/… y"},
                    RedactionCase{"tabEndsPath", "/tmp/x\ty", "<tmp> y"},
                    RedactionCase{"lineBreakEndsPath", "/tmp/x\r\ny", "<tmp> ⏎ y"}),
    [](const testing::TestParamInfo<RedactionCase>& info) { return std::string(info.param.name); });

TEST(CrashReportTextTests, TheUsersOwnFoldersWinOverTheUsualNames) {
    const PersonalPaths paths{"/srv/home", "/scratch/tmp"};
    // The user's own folders are checked first.
    EXPECT_EQ(CrashReportText::redacted("/srv/home/ada/x and /scratch/tmp/y", 100, paths), "~/… and <tmp>");
    // Without them, the usual /home/ name is found in the middle of the path, so "/srv" is left in
    // front.
    EXPECT_EQ(CrashReportText::redacted("/srv/home/ada/x", 100), "/srv~/…");
}

TEST(CrashReportTextTests, ACutNeverSplitsACharacterAndEndsWithAnEllipsis) {
    // The limit counts bytes, and the ellipsis takes 3 of them: a limit of 10 keeps 7 'a'.
    EXPECT_EQ(CrashReportText::redacted(std::string(20, 'a'), 10), std::string(7, 'a') + "…");
    EXPECT_EQ(CrashReportText::redacted(std::string(20, 'a'), 10).size(), 10u);
    std::string twoByteAtSeventh = "abcdef\xC3\xA9ghijklmn";
    // Byte 7 would split the two-byte é, so the cut falls back to 6.
    EXPECT_EQ(CrashReportText::redacted(twoByteAtSeventh, 10), "abcdef…");
    // The newline would grow into " ⏎ " and no longer fit, so the cut comes before it.
    EXPECT_EQ(CrashReportText::redacted("abcdefg\nxyz", 10), "abcdefg…");
    // A limit of 3 fits only the ellipsis. Below 3, even that does not fit, and negative limits
    // give empty text.
    EXPECT_EQ(CrashReportText::redacted("abcd", 3), "…");
    EXPECT_EQ(CrashReportText::redacted("abc", 2), "");
    EXPECT_EQ(CrashReportText::redacted("abc", 0), "");
    EXPECT_EQ(CrashReportText::redacted("abc", -1), "");
    EXPECT_EQ(CrashReportText::redacted("abcdefghij", 10), "abcdefghij");
}

TEST(CrashReportTextTests, RedactWritesOnlyInsideItsRange) {
    std::string buffer(16, '#');
    // The arguments are the text, the buffer, a start offset and an end limit. The return value is
    // the offset after the last byte written: 4 + 9 = 13.
    EXPECT_EQ(CrashReportText::redact("a /tmp/b c", buffer.data(), 4, 14), 13u);
    EXPECT_EQ(buffer, "####a <tmp> c###");
    // Up to 12, 8 bytes fit: "a <tm" plus the 3-byte ellipsis. Bytes outside the range stay '#'.
    EXPECT_EQ(CrashReportText::redact("a /tmp/b c", buffer.data(), 4, 12), 12u);
    EXPECT_EQ(buffer.substr(4, 8), "a <tm…");
    // The endings are looked for in what this call wrote, not before it.
    std::string prefilled = "/Users";
    prefilled.resize(16, '#');
    // "/x" is not joined to the earlier "/Users", so it is not taken for a home path. The result
    // is 6 + 2.
    EXPECT_EQ(CrashReportText::redact("/x", prefilled.data(), 6, 16), 8u);
    EXPECT_EQ(prefilled.substr(0, 8), "/Users/x");
    // An empty range returns the start unchanged, and empty text writes nothing.
    EXPECT_EQ(CrashReportText::redact("abc", buffer.data(), 5, 5), 5u);
    EXPECT_EQ(CrashReportText::redact("", buffer.data(), 0, 10), 0u);
}

TEST(CrashReportTextTests, SingleLineShowsBreaksAndCutsByCharacters) {
    // Unlike redacted, this limit counts characters: 300 are kept, and more than that gets the
    // ellipsis.
    EXPECT_EQ(CrashReportText::singleLine("a\r\nb\nc\rd", 300), "a ⏎ b ⏎ c ⏎ d");
    EXPECT_EQ(CrashReportText::singleLine(std::string(300, 'x'), 300), std::string(300, 'x'));
    EXPECT_EQ(CrashReportText::singleLine(std::string(301, 'x'), 300), std::string(300, 'x') + "…");
    // "é" written as e + combining acute is one character.
    std::string accented;
    // Each "e" plus a combining acute counts as one character, so a limit of 4 keeps all four and
    // a limit of 2 keeps two.
    for (int i = 0; i < 4; ++i) {
        accented += "e\xCC\x81";
    }
    EXPECT_EQ(CrashReportText::singleLine(accented, 4), accented);
    EXPECT_EQ(CrashReportText::singleLine(accented, 2), "e\xCC\x81"
                                                        "e\xCC\x81…");
}

TEST(CrashReportTextTests, ExceptionBlockHasItsLinesInOrder) {
    std::vector<std::string> symbols{"0   kestovar 0x1 main + 1", "1   two\nlines"};
    // The header is copied as is. The reason is redacted. Each stack and recent line is indented
    // by four and made single-line, and the recent count is given in brackets.
    std::string block = CrashReportText::exceptionBlock("HEADER", "bad \"key\" in /home/ada/x", symbols,
                                                        std::vector<std::string>{"line one", "line two"});
    EXPECT_EQ(block, "HEADER\n"
                     "  reason: bad \"…\" in ~/…\n"
                     "  stack:\n"
                     "    0   kestovar 0x1 main + 1\n"
                     "    1   two ⏎ lines\n"
                     "  recent lines (2):\n"
                     "    line one\n"
                     "    line two\n"
                     "  end of exception\n");
}

TEST(CrashReportTextTests, ExceptionBlockWithoutReasonOrRecentLines) {
    // Recent lines given as nullopt report the busy lock. An empty reason prints nothing after its
    // label.
    EXPECT_EQ(CrashReportText::exceptionBlock("H", std::nullopt, {}, std::nullopt),
              "H\n  reason: (none)\n  stack:\n  recent lines: unavailable (lock busy)\n  end of exception\n");
    EXPECT_EQ(CrashReportText::exceptionBlock("H", "", {}, std::vector<std::string>{}),
              "H\n  reason: \n  stack:\n  recent lines (0):\n  end of exception\n");
}

TEST(CrashReportTextTests, ExceptionBlockKeeps80StackLinesOf300Characters) {
    // Only the first 80 of 100 frames are kept, and the 301-character frame is cut to 300
    // characters plus the ellipsis.
    std::vector<std::string> symbols(100, "frame");
    symbols[0] = std::string(301, 's');
    std::string block = CrashReportText::exceptionBlock("H", std::nullopt, symbols, std::nullopt);
    // The header, reason and stack lines, 80 frames, the recent-lines line and the end line give
    // 85 line feeds.
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 1 + 1 + 1 + 80 + 1 + 1);
    EXPECT_NE(block.find("    " + std::string(300, 's') + "…\n"), std::string::npos);

    std::string longReason(3000, 'r');
    std::string withReason = CrashReportText::exceptionBlock("H", longReason, {}, std::nullopt);
    // The reason is cut at 2000 bytes: 1997 'r' plus the 3-byte ellipsis.
    EXPECT_NE(withReason.find("  reason: " + std::string(1997, 'r') + "…\n"), std::string::npos);
}

TEST(CrashReportTextTests, PersonalPathsComeFromHomeAndTmpdir) {
    // Builds a lookup that acts as the environment, giving nullopt for unset names.
    auto environment = [](std::map<std::string, std::string> values) {
        return [values](const std::string& name) -> std::optional<std::string> {
            auto it = values.find(name);
            return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    };
    // Trailing slashes are trimmed, even repeated ones. A bare "/", a relative path or an unset
    // variable each give an empty path.
    EXPECT_EQ(PersonalPaths::fromEnvironment(environment({{"HOME", "/home/ada/"}, {"TMPDIR", "/scratch//"}})),
              (PersonalPaths{"/home/ada", "/scratch"}));
    EXPECT_EQ(PersonalPaths::fromEnvironment(environment({{"HOME", "/"}, {"TMPDIR", "relative/tmp"}})),
              (PersonalPaths{"", ""}));
    EXPECT_EQ(PersonalPaths::fromEnvironment(environment({})), (PersonalPaths{"", ""}));
}

} // namespace
