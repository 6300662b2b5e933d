#include "ModuleKit/WarpSession.h"

#include "ModuleKit/AgentProcesses.h"

#include "ProcFixture.h"

#include <gtest/gtest.h>

namespace {

// The 32 hex digits mix cases, so the tests can see the id being lower-cased.
constexpr const char* kId = "0123456789abcdef0123456789ABCDEF";

// Only the id's letters change; the scheme and host already had to be lowercase to be accepted.
TEST(WarpSessionTests, AValidLinkIsNormalisedToLowerCase) {
    EXPECT_EQ(WarpSession::focusURL(std::string_view("warp://session/0123456789abcdef0123456789ABCDEF")),
              "warp://session/0123456789abcdef0123456789abcdef");
}

// Each parameter is a link that must be refused. The trailing comment names the one way it differs
// from a valid link, such as 31 or 33 id characters instead of 32.
class InvalidFocusLinkTests : public testing::TestWithParam<std::string> {};

TEST_P(InvalidFocusLinkTests, GiveNoLink) {
    EXPECT_EQ(WarpSession::focusURL(std::string_view(GetParam())), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidFocusLinkTests,
    testing::Values("", "warp://session/0123456789abcdef0123456789abcde",    // 31
                    "warp://session/0123456789abcdef0123456789abcdef0",      // 33
                    "warp://session/0123456789abcdef0123456789abcdeg",       // not hex
                    "warp://session/%30123456789abcdef0123456789abcde",      // escaped
                    "http://session/0123456789abcdef0123456789abcdef",       // scheme
                    "WARP://session/0123456789abcdef0123456789abcdef",       // scheme case
                    "warp://tab/0123456789abcdef0123456789abcdef",           // host
                    "warp://Session/0123456789abcdef0123456789abcdef",       // host case
                    "warp://session:80/0123456789abcdef0123456789abcdef",    // port
                    "warp://me@session/0123456789abcdef0123456789abcdef",    // user
                    "warp://me:pw@session/0123456789abcdef0123456789abcdef", // password
                    "warp://session/0123456789abcdef0123456789abcdef?x=1",   // query
                    "warp://session/0123456789abcdef0123456789abcdef?",      // empty query
                    "warp://session/0123456789abcdef0123456789abcdef#top",   // fragment
                    "warp://session/0123456789abcdef0123456789abcdef/more",  // longer path
                    "warp:session/0123456789abcdef0123456789abcdef",         // no authority
                    "warp://session0123456789abcdef0123456789abcdef",        // no path
                    "warp:///0123456789abcdef0123456789abcdef"));            // no host

// isHosted(link, terminal name) has two independent routes to true: a valid link on its own, or
// the exact terminal name.
TEST(WarpSessionTests, HostedByALinkOrByTheTerminalName) {
    const std::string link = std::string("warp://session/") + kId;
    EXPECT_TRUE(WarpSession::isHosted(link, std::nullopt));
    // A malformed link does not veto the terminal name.
    EXPECT_TRUE(WarpSession::isHosted("warp://session/bad", "WarpTerminal"));
    EXPECT_FALSE(WarpSession::isHosted("warp://session/bad", std::nullopt));
    // The name comparison is case-sensitive, so the lower-case spelling is refused.
    EXPECT_FALSE(WarpSession::isHosted(std::nullopt, "warpterminal"));
    EXPECT_FALSE(WarpSession::isHosted(std::nullopt, "iTerm.app"));
    EXPECT_FALSE(WarpSession::isHosted(std::nullopt, std::nullopt));
}

// Pid 10 has the terminal name but a short link, pid 11 only a valid link, pid 12 another
// terminal, and pid 13 is never added.
TEST(WarpSessionTests, ProcessesReadFromTheirEnvironment) {
    ProcFixture proc;
    // Builds an environment block in the process-environment file form, where each KEY=VALUE entry
    // ends with a NUL.
    const auto env = [](std::string_view a, std::string_view b) {
        std::string out(a);
        out.push_back('\0');
        out.append(b);
        out.push_back('\0');
        return out;
    };
    // The explicit length 7 keeps the trailing NUL, which a constructor taking only the literal
    // would stop before.
    proc.add({.pid = 10,
              .cmdline = std::string("claude\0", 7),
              .environ = env("TERM_PROGRAM=WarpTerminal", "WARP_FOCUS_URL=warp://session/short")});
    proc.add({.pid = 11,
              .cmdline = std::string("claude\0", 7),
              .environ = env("HOME=/h", std::string("WARP_FOCUS_URL=warp://session/") + kId)});
    proc.add(
        {.pid = 12, .cmdline = std::string("claude\0", 7), .environ = env("HOME=/h", "TERM_PROGRAM=tmux")});
    // AgentProcesses reads from the fixture's root directory, so only the three fake processes
    // exist.
    AgentProcesses processes(proc.root());

    // Pid 10 is hosted through its terminal name, yet its too-short link yields no focus URL.
    EXPECT_TRUE(WarpSession::isHosted(processes, 10));
    EXPECT_EQ(WarpSession::focusURL(processes, 10), std::nullopt);
    EXPECT_TRUE(WarpSession::isHosted(processes, 11));
    // Pid 11's link is returned with the id lower-cased, just as for a plain string.
    EXPECT_EQ(WarpSession::focusURL(processes, 11), "warp://session/0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(WarpSession::isHosted(processes, 12));
    // A pid with no entry is simply not hosted and has no link, without any failure.
    EXPECT_FALSE(WarpSession::isHosted(processes, 13)); // gone
    EXPECT_EQ(WarpSession::focusURL(processes, 13), std::nullopt);
}

} // namespace
