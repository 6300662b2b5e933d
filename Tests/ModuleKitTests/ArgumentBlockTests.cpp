/*
 * Tests the packed argument block that AgentProcesses reads. The block holds a four-byte
 * little-endian argument count, the executable path and its NUL, padding NULs, then NUL-terminated
 * strings. scanArguments reads up to count strings and reports the offset where the environment
 * starts. parseEnvironmentValue looks up NAME=value entries after that point.
 * ProcFiles::argumentsBlock builds the same layout from separate cmdline and environ texts, so its
 * output must read back through both functions.
 */
#include "ModuleKit/AgentProcesses.h"
#include "ModuleKit/ProcFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// A block as the kernel lays it out: count, executable, padding, strings.
std::string block(std::int32_t count, std::string_view executable, std::size_t padding,
                  std::initializer_list<std::string_view> strings) {
    // Builds the block byte by byte, in the same order the readers expect.
    std::string out;
    // The count is cast to unsigned so a negative count is still written as four bytes.
    const auto raw = static_cast<std::uint32_t>(count);
    // The low byte comes first, so a count of 2 is written as 02 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((raw >> shift) & 0xFF));
    }
    out.append(executable);
    // A NUL ends the executable path, and the padding NULs follow it.
    out.push_back('\0');
    out.append(padding, '\0');
    for (auto s : strings) {
        out.append(s);
        out.push_back('\0');
    }
    return out;
}

TEST(ArgumentBlockTests, ArgumentsAndWhereTheEnvironmentStarts) {
    const auto b = block(2, "/usr/bin/claude", 3, {"claude", "-p", "HOME=/h", ""});
    const auto scanned = AgentProcesses::scanArguments(b);
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->arguments, (Strings{"claude", "-p"}));
    // end is the offset of the first environment string, right after the two counted arguments.
    EXPECT_EQ(b.substr(scanned->end, 7), "HOME=/h");
}

TEST(ArgumentBlockTests, CountZeroStartsTheEnvironmentAfterThePadding) {
    const auto b = block(0, "/bin/x", 5, {"A=1", ""});
    const auto scanned = AgentProcesses::scanArguments(b);
    ASSERT_TRUE(scanned.has_value());
    EXPECT_TRUE(scanned->arguments.empty());
    // The environment starts at 4 count bytes, plus 7 for "/bin/x" and its NUL, plus 5 padding
    // bytes: offset 16.
    EXPECT_EQ(scanned->end, 4u + 7u + 5u);
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("A", b), "1");
}

TEST(ArgumentBlockTests, ACountLargerThanTheStringsStopsAtTheEnd) {
    const auto b = block(9, "/bin/x", 0, {"x", "y"});
    const auto scanned = AgentProcesses::scanArguments(b);
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->arguments, (Strings{"x", "y"}));
    // A count of 9 with only two strings stops the scan at the end of the input rather than
    // failing.
    EXPECT_EQ(scanned->end, b.size());
    // No bytes are left for an environment, so even a name that appears among the arguments is not
    // found.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("x", b), std::nullopt);

    // The last string may lack its NUL.
    auto cut = b;
    cut.pop_back();
    // Dropping the final NUL still yields both arguments.
    EXPECT_EQ(AgentProcesses::scanArguments(cut)->arguments, (Strings{"x", "y"}));
}

TEST(ArgumentBlockTests, MalformedBlocks) {
    EXPECT_EQ(AgentProcesses::scanArguments(""), std::nullopt);
    // Three bytes cannot hold the four-byte count.
    EXPECT_EQ(AgentProcesses::scanArguments(std::string("\x01\x00\x00", 3)), std::nullopt);
    // A negative count rejects the whole block.
    EXPECT_EQ(AgentProcesses::scanArguments(block(-1, "/bin/x", 0, {"x"})), std::nullopt);
    // No NUL after the executable, or nothing after the padding.
    const auto noNul = AgentProcesses::scanArguments(std::string("\x01\x00\x00\x00/bin/x", 10));
    ASSERT_TRUE(noNul.has_value());
    EXPECT_TRUE(noNul->arguments.empty());
    // The path runs to the end of the 10 bytes, so end is the input size.
    EXPECT_EQ(noNul->end, 10u);
    const auto onlyPadding = AgentProcesses::scanArguments(block(3, "/bin/x", 4, {}));
    ASSERT_TRUE(onlyPadding.has_value());
    EXPECT_TRUE(onlyPadding->arguments.empty());
}

TEST(ArgumentBlockTests, InvalidUtf8IsReplaced) {
    const auto b = block(1, "/bin/x", 0,
                         {"a\xFF"
                          "b",
                          "V=\xC3"});
    // Invalid bytes become the UTF-8 replacement character (EF BF BD). This covers both a stray
    // 0xFF inside an argument and a lead byte cut off at the end of an environment value.
    EXPECT_EQ(AgentProcesses::scanArguments(b)->arguments, Strings{"a\xEF\xBF\xBD"
                                                                   "b"});
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("V", b), "\xEF\xBF\xBD");
}

TEST(ArgumentBlockTests, EnvironmentValues) {
    const auto b = block(1, "/bin/x", 2,
                         {"x", "NAME=", "DUP=first", "DUP=second", "dup=lower", "LONGER=1", "", "AFTER=end"});
    // "NAME=" gives an empty value, which is different from an absent one.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("NAME", b), "");
    // With duplicate names, the first entry wins. Names are compared case-sensitively, so "dup"
    // finds its own entry.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("DUP", b), "first");
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("dup", b), "lower");
    // A name must be followed directly by '=', so "LONG" does not match "LONGER=1".
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("LONG", b), std::nullopt);
    // Nothing after the empty string counts.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("AFTER", b), std::nullopt);
}

TEST(ArgumentBlockTests, NamesThatCanNeverMatch) {
    // The block holds "A=B=c"; a name with "=" is refused before looking.
    const auto b = block(1, "/bin/x", 0, {"x", "A=B=c", ""});
    // The entry is split at its first '=', so the value keeps any later '=' characters.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("A", b), "B=c");
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("A=B", b), std::nullopt);
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("", b), std::nullopt);
    // An empty name and a name holding a NUL are refused, just like a name containing '='.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue(std::string_view("A\0", 2), b), std::nullopt);
}

TEST(ArgumentBlockTests, AnUnterminatedEnvironmentEntryIsAbsent) {
    auto b = block(1, "/bin/x", 0, {"x"});
    b += "V=unterminated";
    // An environment entry with no closing NUL is absent, even though an unterminated last
    // argument is kept.
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("V", b), std::nullopt);
}

TEST(ArgumentBlockTests, BlockBuiltFromProcFilesReadsBackExactly) {
    // 37 bytes: "node" and its NUL (5), the script path and its NUL (23), and "--resume" and its
    // NUL (9).
    const std::string cmdline("node\0/usr/lib/claude/cli.js\0--resume\0", 37);
    const std::string environ("HOME=/home/me\0NAME=\0DUP=1\0DUP=2\0", 32);

    const auto b = ProcFiles::argumentsBlock("/usr/bin/node", cmdline, environ);

    ASSERT_TRUE(b.has_value());
    // The count is the number of NUL-separated cmdline strings, written low byte first.
    EXPECT_EQ(b->substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    EXPECT_EQ(AgentProcesses::scanArguments(*b)->arguments,
              (Strings{"node", "/usr/lib/claude/cli.js", "--resume"}));
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("NAME", *b), "");
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("DUP", *b), "1");
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("HOME", *b), "/home/me");
}

TEST(ArgumentBlockTests, BlockFromRewrittenOrMissingArguments) {
    // A process that rewrote its title may leave the last argument unterminated.
    const auto rewritten = ProcFiles::argumentsBlock("/usr/bin/node", "claude", "");
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(AgentProcesses::scanArguments(*rewritten)->arguments, Strings{"claude"});
    EXPECT_EQ(AgentProcesses::parseEnvironmentValue("HOME", *rewritten), std::nullopt);
    // Kernel threads and zombies have no arguments at all.
    EXPECT_EQ(ProcFiles::argumentsBlock("", "", ""), std::nullopt);
}

} // namespace
