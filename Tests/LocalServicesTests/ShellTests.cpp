/*
 * Exercises Shell::run on real child processes started through /bin/sh and other system tools. The
 * tests cover separate capture of both output streams, exit status, and how arguments, environment
 * and working folder are passed. They also cover UTF-8 repair of output, the time-out path that
 * escalates from TERM to KILL, launch failures with their errno, and the refusal of texts that
 * hold NULs. A ShellCommandRunner test checks how a time-out maps to its status, and Shell::locate
 * is checked on a temporary folder of files.
 */
#include "BuiltInModules/LocalServices/Shell.h"
#include "BuiltInModules/LocalServices/ShellCommandRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a script under sh -c. A failed run is recorded as a test failure and yields a default
// outcome, so the caller's checks still run.
Shell::Outcome sh(const std::string& script, double timeout = 30) {
    auto result = Shell::run("/bin/sh", {"-c", script}, timeout);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message());
    return result.ok() ? result.value() : Shell::Outcome{};
}

TEST(ShellTests, CollectsBothStreamsSeparately) {
    EXPECT_EQ(sh("printf 'to out'; printf 'to err' >&2; printf ' more'"),
              (Shell::Outcome{0, "to out more", "to err"}));
}

TEST(ShellTests, ANonZeroExitIsNoError) {
    EXPECT_EQ(sh("printf x; exit 2"), (Shell::Outcome{2, "x", ""}));
}

// No shell sees these: spaces, $ and quotes arrive literally, and the empty last argument still
// makes echo print its separating space before the newline.
TEST(ShellTests, ArgumentsArriveUnsplitAndUninterpreted) {
    auto result = Shell::run("/bin/echo", {"a b", "$HOME", "'; rm -rf /'", ""}, 30);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->output, "a b $HOME '; rm -rf /' \n");
}

// Both streams exceed a pipe's capacity, so the test only finishes if the two are drained while
// the child is still writing.
TEST(ShellTests, OutputLargerThanAPipeOnBothStreams) {
    const auto outcome =
        sh("head -c 1000000 /dev/zero | tr '\\0' a; head -c 700000 /dev/zero | tr '\\0' b >&2");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, std::string(1'000'000, 'a'));
    EXPECT_EQ(outcome.errorOutput, std::string(700'000, 'b'));
}

// Each invalid byte, on either stream, becomes one U+FFFD, while the valid two-byte sequence is
// kept.
TEST(ShellTests, InvalidUtf8IsRepaired) {
    EXPECT_EQ(sh("printf 'caf\\303\\251 \\377'; printf '\\300' >&2"),
              (Shell::Outcome{0, "caf\xC3\xA9 \xEF\xBF\xBD", "\xEF\xBF\xBD"}));
}

// The child exits 0 after TERM, yet timedOut still reports that the deadline was hit.
TEST(ShellTests, AChildThatExitsCleanlyOnTheStopSignalStillTimedOut) {
    const auto outcome = sh("trap 'exit 0' TERM; sleep 60 & wait", 0.2);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.timedOut);
}

TEST(ShellTests, TheCommandRunnerCountsATimeOutAsAFailure) {
    ShellCommandRunner runner;
    const auto status = runner.run({"/bin/sh", {"-c", "trap 'exit 0' TERM; sleep 60 & wait"}, {}, 0.2});
    ASSERT_TRUE(status.ok());
    // A time-out maps to kTimedOutStatus, while an ordinary exit gives its own code.
    EXPECT_EQ(status.value(), ShellCommandRunner::kTimedOutStatus);
    EXPECT_EQ(runner.run({"/bin/sh", {"-c", "exit 3"}, {}, 30}).value(), 3);
}

TEST(ShellTests, TimeOutStopsTheChildAndSaysSo) {
    const auto start = std::chrono::steady_clock::now();
    const auto outcome = sh("printf before; sleep 60", 0.5);
    // On time-out the status is the stopping signal and stderr is replaced by a message, in which
    // 0.5 s prints as 0.
    EXPECT_EQ(outcome, (Shell::Outcome{SIGTERM, "before", "timed out after 0 s", true}));
    // The sleep is in the child's group and went with it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(ShellTests, TimeOutTextDropsTheFraction) {
    EXPECT_EQ(sh("printf x >&2; sleep 60", 1.9).errorOutput, "timed out after 1 s");
}

TEST(ShellTests, AChildThatIgnoresTermIsKilled) {
    const auto start = std::chrono::steady_clock::now();
    // The ignored TERM is inherited by the sleep as well.
    const auto outcome = sh("trap '' TERM; printf ready; sleep 60; printf survived", 0.5);
    // TERM is ignored, so the stop escalates to SIGKILL and "survived" is never printed.
    EXPECT_EQ(outcome, (Shell::Outcome{SIGKILL, "ready", "timed out after 0 s", true}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(ShellTests, AGrandchildHoldingThePipesIsNotWaitedFor) {
    const auto start = std::chrono::steady_clock::now();
    // The backgrounded sleep keeps both pipes open, so run has to return once the child exits
    // rather than wait for end of file.
    const auto outcome = sh("sleep 60 & echo $!; exit 0", 60);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errorOutput, "");
    const pid_t grandchild = std::atoi(outcome.output.c_str());
    ASSERT_GT(grandchild, 0);
    // The child was reaped before the time-out, so nothing signalled its group.
    EXPECT_EQ(::kill(grandchild, 0), 0);
    ::kill(grandchild, SIGKILL);
}

TEST(ShellTests, AMissingOrNonExecutableFileFailsToLaunch) {
    auto missing = Shell::run("/nonexistent/tool", {}, 30);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(missing.error().operation, "launch");

    // A script with no execute bit must fail with EACCES.
    const auto file = fs::temp_directory_path() / ("shell-plain-" + std::to_string(::getpid()));
    std::ofstream(file) << "#!/bin/sh\necho hi\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    auto plain = Shell::run(file.string(), {}, 30);
    fs::remove(file);
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.error().code, EACCES);
}

// A NUL inside an argument or value, an '=' in a variable name, an empty name and an empty path
// are each refused with EINVAL.
TEST(ShellTests, TextsThatWouldBeCutAreRefused) {
    for (const auto& result :
         {Shell::run("/bin/echo", {std::string("a\0b", 3)}, 30),
          Shell::run("/bin/echo", {}, 30, Shell::Environment{{"A=B", "c"}}),
          Shell::run("/bin/echo", {}, 30, Shell::Environment{{"", "c"}}),
          Shell::run("/bin/echo", {}, 30, Shell::Environment{{"A", std::string("c\0d", 3)}}),
          Shell::run("", {}, 30)}) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, EINVAL);
    }
}

TEST(ShellTests, AGivenEnvironmentReplacesTheInheritedOne) {
    auto only = Shell::run("/usr/bin/env", {}, 30, Shell::Environment{{"ONLY", "1"}});
    ASSERT_TRUE(only.ok());
    EXPECT_EQ(only->output, "ONLY=1\n");

    ::setenv("KESTOVAR_SHELL_PROBE", "inherited", 1);
    // With no environment given, the variable set just above reaches the child.
    auto inherited = Shell::run("/usr/bin/env", {}, 30);
    ASSERT_TRUE(inherited.ok());
    EXPECT_NE(inherited->output.find("KESTOVAR_SHELL_PROBE=inherited\n"), std::string::npos);
}

TEST(ShellTests, TheChildStartsInTheGivenWorkingFolder) {
    // Canonical, so it matches the physical path that pwd -P prints.
    const auto folder = fs::canonical(fs::temp_directory_path());
    auto result = Shell::run("/bin/pwd", {"-P"}, 30, std::nullopt, folder);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->output, folder.string() + "\n");

    auto missing = Shell::run("/bin/pwd", {}, 30, std::nullopt, folder / "kestovar-no-such-folder");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    // A NUL inside the folder path is refused as well.
    EXPECT_FALSE(Shell::run("/bin/pwd", {}, 30, std::nullopt, std::string("/tm\0p", 5)).ok());
}

TEST(ShellTests, TheChildGetsDefaultSignalsNoInputAndItsOwnGroup) {
    (void)sh("true"); // by now SIGPIPE is ignored in this process
    struct sigaction current {};
    ::sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);

    // cat returns at once on /dev/null; field 5 of stat is the process group.
    const auto outcome =
        sh("sed -n 's/^SigIgn:\t//p' /proc/self/status; cat; cut -d' ' -f5 /proc/$$/stat; echo $$");
    // The three lines are the SigIgn hex mask, the shell's process group and its pid.
    std::istringstream lines(outcome.output);
    std::string ignored;
    std::string group;
    std::string pid;
    std::getline(lines, ignored);
    std::getline(lines, group);
    std::getline(lines, pid);
    // The classic signals (glibc keeps its own real-time ones ignored).
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & 0x7FFFFFFFull, 0u) << ignored;
    // The shell leads its own group, which differs from the test's group.
    EXPECT_EQ(group, pid);
    EXPECT_NE(pid, std::to_string(::getpgrp()));
}

TEST(ShellTests, LocateTakesTheFirstExecutableFile) {
    const auto folder = fs::temp_directory_path() / ("shell-locate-" + std::to_string(::getpid()));
    fs::create_directories(folder / "dir");
    std::ofstream(folder / "plain") << "x";
    fs::permissions(folder / "plain", fs::perms::owner_read);
    const auto first = (folder / "first").string();
    const auto second = (folder / "second").string();
    for (const auto& tool : {first, second}) {
        std::ofstream(tool) << "#!/bin/sh\n";
        fs::permissions(tool, fs::perms::owner_all);
    }

    // An empty list finds nothing. Empty strings, missing paths, a non-executable file and a
    // folder are all skipped, and the first executable file in list order wins, here second before
    // first.
    EXPECT_EQ(Shell::locate({}), std::nullopt);
    EXPECT_EQ(Shell::locate({"", (folder / "missing").string(), (folder / "plain").string(),
                             (folder / "dir").string()}),
              std::nullopt);
    EXPECT_EQ(Shell::locate({(folder / "missing").string(), (folder / "dir").string(), second, first}),
              second);
    // A leading ~ is not expanded and a bare name is not searched for.
    EXPECT_EQ(Shell::locate({"~/first", "sh"}), std::nullopt);
    fs::remove_all(folder);
}

} // namespace
