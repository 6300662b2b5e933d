/*
 * Runs real child processes and checks what AgentProcesses reads back about them from the process
 * table: agent detection by executable or script name, working directory, start time, ancestry,
 * arguments and another process's environment, plus WarpSession's hosting checks built on those
 * reads. Each test spawns a Child in a fresh temporary folder and waits for its first line so the
 * kernel has its details. It then queries them, and the Child destructor kills the whole process
 * group. One test leaves an exited child unreaped to see which lookups still answer for a zombie.
 */
#include "ModuleKit/AgentProcesses.h"
#include "ModuleKit/WarpSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A real child process with its standard output on a pipe, in a process
// group of its own that is killed at the end of the test (so that no
// grandchild outlives it holding the test's standard error).
class Child {
public:
    // The path becomes argv[0], and the strings in args and envCopy must outlive posix_spawn
    // because argv and envp only point into them. If the pipe cannot be made, nothing is spawned
    // and started() stays false.
    Child(const std::string& path, std::vector<std::string> args, const fs::path& folder,
          const std::vector<std::string>* environment = nullptr) {
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> envCopy = environment ? *environment : std::vector<std::string>{};
        std::vector<char*> envp;
        for (auto& e : envCopy) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        int fds[2];
        // O_CLOEXEC keeps both pipe ends out of the child. The dup2 action below still gives the
        // child the write end as its standard output, because dup2 clears that flag on the copy.
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Group 0 together with POSIX_SPAWN_SETPGROUP makes the child lead a new group whose id is
        // its pid, which the destructor's kill(-pid) relies on.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        m_status = ::posix_spawn(&m_pid, path.c_str(), &actions, &attributes, argv.data(),
                                 environment ? envp.data() : environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_output = fds[0];
    }
    ~Child() {
        if (m_status == 0) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) {
            ::close(m_output);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_status == 0; }
    std::int32_t pid() const { return static_cast<std::int32_t>(m_pid); }
    // Blocks until the child has written a line: only then has the kernel
    // finished setting up its name, arguments and environment.
    bool waitUntilReady() const {
        char c = 0;
        while (::read(m_output, &c, 1) == 1) {
            if (c == '\n') {
                return true;
            }
        }
        return false;
    }
    // Blocks until the child has exited, leaving it a zombie.
    void waitUntilZombie() {
        // WNOWAIT is what keeps the child unreaped; the destructor's waitpid reaps it later.
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
    }

private:
    pid_t m_pid = 0;
    int m_status = -1;
    int m_output = -1;
};

// Prints a line, then stays until killed (the trailing exit keeps the shell
// from replacing itself with sleep).
const std::string kReadyThenWait = "echo ready; sleep 30; exit 0";

class LiveProcessTableTests : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "live-agents-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the buffer itself, which is why the string is copied
        // into folder only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    AgentProcesses processes;
};

std::optional<AgentProcess> find(const std::vector<AgentProcess>& list, std::int32_t pid) {
    for (const auto& p : list) {
        if (p.pid == pid) {
            return p;
        }
    }
    return std::nullopt;
}

TEST_F(LiveProcessTableTests, ACopiedBinaryNamedLikeAnAgentIsFound) {
    const auto agent = folder / "claude";
    // A copy of the shell is named claude, so detection has to go by the executable's name rather
    // than by its contents.
    fs::copy_file("/bin/sh", agent);
    fs::permissions(agent, fs::perms::owner_all);
    Child child(agent.string(), {"-c", kReadyThenWait}, folder);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitUntilReady());

    const auto live = processes.live(AgentProcesses::agentNames());

    const auto found = find(live, child.pid());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->agentName, "claude");
    // The directory is compared with the canonical path, so symlinks along the temporary
    // directory's path do not change the result.
    EXPECT_EQ(found->directory, fs::canonical(folder).string());
    EXPECT_EQ(std::optional(found->startedAt), processes.startedAt(child.pid()));
    // With depth 1 only the direct parent comes back, and that parent is this test process.
    EXPECT_EQ(processes.ancestors(child.pid(), 1),
              std::vector<std::int32_t>{static_cast<std::int32_t>(::getpid())});
    const auto below = processes.descendants(static_cast<std::int32_t>(::getpid()));
    EXPECT_TRUE(
        std::any_of(below.begin(), below.end(), [&](const ProcessLink& l) { return l.pid == child.pid(); }));
}

TEST_F(LiveProcessTableTests, AScriptRunsUnderItsOwnProcessName) {
    // Like an agent installed through npm: the executable is an interpreter.
    const auto script = folder / "codex";
    std::ofstream(script) << "#!/bin/sh\n" << kReadyThenWait << "\n";
    fs::permissions(script, fs::perms::owner_all);
    // The kernel runs /bin/sh for the shebang, yet the test expects the process under the script's
    // name.
    Child child(script.string(), {}, folder);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitUntilReady());

    const auto found = find(processes.live(AgentProcesses::agentNames()), child.pid());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->agentName, "codex");
}

TEST_F(LiveProcessTableTests, EnvironmentOfAChildAndWarpHosting) {
    const std::vector<std::string> environment{
        "WARP_FOCUS_URL=warp://session/0123456789ABCDEF0123456789abcdef", "TERM_PROGRAM=vscode",
        "KESTOVAR_PROBE=1"};
    // An explicit environment replaces the inherited one, so only these three variables are set in
    // the child.
    Child child("/bin/sh", {"-c", kReadyThenWait}, folder, &environment);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitUntilReady());

    EXPECT_EQ(processes.environmentValue("KESTOVAR_PROBE", child.pid()), "1");
    EXPECT_EQ(processes.arguments(child.pid()), (std::vector<std::string>{"/bin/sh", "-c", kReadyThenWait}));
    EXPECT_TRUE(WarpSession::isHosted(processes, child.pid()));
    // WARP_FOCUS_URL alone makes the child count as hosted, even though TERM_PROGRAM names another
    // terminal, and focusURL returns the hex part in lower case.
    EXPECT_EQ(WarpSession::focusURL(processes, child.pid()),
              "warp://session/0123456789abcdef0123456789abcdef");
}

TEST_F(LiveProcessTableTests, AnExitedChildIsAZombieWithNoArguments) {
    Child child("/bin/true", {}, folder);
    ASSERT_TRUE(child.started());
    child.waitUntilZombie();

    EXPECT_FALSE(processes.exists(child.pid()));
    // The zombie keeps a start time but reports no arguments and does not count as existing. It is
    // also missing from the live list even when its own name is searched for.
    EXPECT_TRUE(processes.startedAt(child.pid()).has_value());
    EXPECT_EQ(processes.arguments(child.pid()), std::nullopt);
    EXPECT_FALSE(WarpSession::isHosted(processes, child.pid()));
    EXPECT_EQ(WarpSession::focusURL(processes, child.pid()), std::nullopt);
    EXPECT_EQ(find(processes.live({"true"}), child.pid()), std::nullopt);
}

} // namespace
