/*
 * Tests AgentProcesses, which reads a /proc-style table, first against fake entries written by
 * ProcFixture and then against the live system. The fixture tests cover finding agents by
 * executable path or process name while skipping zombies, kernel threads and other users'
 * processes. They also cover start times, liveness, parent and child walks, controlling terminals,
 * CPU and memory use, and reading the command line and environment. The started helper converts
 * clock ticks into the expected start times.
 */
#include "ModuleKit/AgentProcesses.h"

#include "ProcFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/sysmacros.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

using Process = ProcFixture::Process;

// Ends every part with a NUL, the trailing one included, matching the layout of cmdline and
// environ files.
std::string nulJoined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto part : parts) {
        out.append(part);
        out.push_back('\0');
    }
    return out;
}

class AgentProcessesTests : public testing::Test {
protected:
    AgentProcesses processes() const { return AgentProcesses(proc.root()); }

    // Expected start time: boot time plus the ticks scaled to microseconds. Multiplying before
    // dividing keeps the fraction, so at 100 ticks a second, 250 ticks gives exactly 2.5 s.
    static AgentProcesses::TimePoint started(std::uint64_t ticks) {
        const auto perSecond = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
        return AgentProcesses::TimePoint(std::chrono::seconds(ProcFixture::kBootTime)) +
               std::chrono::microseconds(ticks * 1'000'000 / perSecond);
    }

    ProcFixture proc;
};

TEST_F(AgentProcessesTests, LiveFindsAgentsByPathComponentOrProcessName) {
    proc.add({.pid = 10, .name = "claude", .exe = "/usr/local/bin/claude", .cwd = "/home/me/app"});
    // A version-numbered binary inside a folder named after the agent.
    proc.add({.pid = 11, .name = "2.1.3", .exe = "/home/me/.local/share/claude/versions/2.1.3", .cwd = "/w"});
    // Two agent names in one path: the one nearer the end wins.
    proc.add({.pid = 12, .name = "agy", .exe = "/opt/codex/bin/agy", .cwd = "/w"});
    // Installed through npm: the executable is node, the process name the agent's.
    proc.add({.pid = 13, .name = "codex", .exe = "/usr/bin/node", .cwd = "/w"});
    proc.add({.pid = 14, .name = "bash", .exe = "/usr/bin/bash", .cwd = "/w"});

    // The four agents match and bash does not; the results come in pid order here.
    const auto live = processes().live(AgentProcesses::agentNames());

    ASSERT_EQ(live.size(), 4u);
    // The fields are pid, working folder, start time and agent name; with no start ticks set, the
    // start time is the boot time itself.
    EXPECT_EQ(live[0], (AgentProcess{10, "/home/me/app", started(0), "claude"}));
    EXPECT_EQ(live[1].agentName, "claude");
    EXPECT_EQ(live[2].agentName, "agy");
    EXPECT_EQ(live[3].agentName, "codex");
}

TEST_F(AgentProcessesTests, LiveSkipsWhatIsNotAnAgentOfOurs) {
    proc.add({.pid = 20, .name = "claude", .state = 'Z'}); // zombie: no exe link
    proc.add({.pid = 21, .name = "kthreadd", .parent = 0, .uid = 0});
    proc.add({.pid = 22, .name = "claude", .uid = ::getuid() + 1, .exe = "/usr/bin/claude"});
    proc.add({.pid = 23, .name = "kworker/claude", .parent = 2}); // a kernel thread of ours, no exe
    // The self entry is not numeric, so its well-formed stat is not taken for a process; pid 24's
    // unparsable stat is skipped as well.
    proc.write("self/stat", "1 (init) S 0 0 0 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 1 0 0\n");
    proc.write("24/stat", "garbage");

    EXPECT_TRUE(processes().live(AgentProcesses::agentNames()).empty());
}

TEST_F(AgentProcessesTests, LiveReadsDeletedExecutablesAndMissingFolders) {
    // The agent updated itself: its running binary was unlinked.
    proc.add({.pid = 30, .name = "claude", .startTicks = 250, .exe = "/opt/claude/bin/claude (deleted)"});

    const auto live = processes().live(AgentProcesses::agentNames());

    ASSERT_EQ(live.size(), 1u);
    // The " (deleted)" suffix does not stop the match, and an absent working folder comes back as
    // nullopt.
    EXPECT_EQ(live[0], (AgentProcess{30, std::nullopt, started(250), "claude"}));
}

TEST_F(AgentProcessesTests, LiveWithNoNamesFindsNothing) {
    proc.add({.pid = 10, .name = "claude", .exe = "/usr/bin/claude"});
    EXPECT_TRUE(processes().live({}).empty());
}

TEST_F(AgentProcessesTests, StartTimeIsBootTimePlusTicks) {
    const auto perSecond = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    // 12 seconds plus a quarter second of ticks, which is 250 ms.
    proc.add({.pid = 40, .startTicks = 12 * perSecond + perSecond / 4});

    EXPECT_EQ(processes().startedAt(40),
              AgentProcesses::TimePoint(std::chrono::seconds(ProcFixture::kBootTime + 12)) + 250ms);
    EXPECT_EQ(processes().startedAt(41), std::nullopt);
}

TEST_F(AgentProcessesTests, ZombieIsNotAliveButKeepsItsStartTime) {
    proc.add({.pid = 50, .state = 'Z', .startTicks = 100});
    proc.add({.pid = 51, .state = 'R'});

    // Zombies, unknown pids and non-positive pids do not exist, yet a zombie's start time is still
    // read.
    EXPECT_FALSE(processes().exists(50));
    EXPECT_TRUE(processes().startedAt(50).has_value());
    EXPECT_TRUE(processes().exists(51));
    EXPECT_FALSE(processes().exists(52));
    EXPECT_FALSE(processes().exists(0));
    EXPECT_FALSE(processes().exists(-1));
}

TEST_F(AgentProcessesTests, AncestorsStopBeforeInitAndAtTheLimit) {
    proc.add({.pid = 100, .parent = 1});
    proc.add({.pid = 101, .parent = 100, .uid = 0}); // a parent of another user still counts
    proc.add({.pid = 102, .parent = 101});
    proc.add({.pid = 103, .parent = 102});
    proc.add({.pid = 110, .parent = 999}); // parent gone

    const auto p = processes();
    // The walk stops at the limit or before pid 1; 100 has only init above it, so it gets no
    // ancestors.
    EXPECT_THAT(p.ancestors(103, 12), ElementsAre(102, 101, 100));
    EXPECT_THAT(p.ancestors(103, 2), ElementsAre(102, 101));
    EXPECT_TRUE(p.ancestors(103, 0).empty());
    EXPECT_TRUE(p.ancestors(100, 12).empty());
    EXPECT_TRUE(p.ancestors(555, 12).empty());
    // A parent with no entry of its own is still listed, but the walk ends there.
    EXPECT_THAT(p.ancestors(110, 12), ElementsAre(999));
}

TEST_F(AgentProcessesTests, DescendantsWalkOurProcessesInDiscoveryOrder) {
    proc.add({.pid = 200, .parent = 1});
    proc.add({.pid = 201, .parent = 200});
    proc.add({.pid = 202, .parent = 200});
    proc.add({.pid = 203, .parent = 201});
    proc.add({.pid = 204, .parent = 202});
    proc.add({.pid = 205, .parent = 202, .uid = ::getuid() + 1}); // another user's child is not ours
    proc.add({.pid = 206, .parent = 205});

    // Only processes of our own user are followed, so 205 and its child 206 are both left out.
    const auto links = processes().descendants(200);

    std::vector<std::int32_t> pids;
    for (const auto& link : links) {
        pids.push_back(link.pid);
    }
    // Children of a popped pid together; the last pushed is expanded next.
    EXPECT_THAT(pids, ElementsAre(201, 202, 204, 203));
    // Each link holds the pid, its parent and its start time.
    EXPECT_EQ(links[0], (ProcessLink{201, 200, started(0)}));
    EXPECT_TRUE(processes().descendants(203).empty());
}

TEST_F(AgentProcessesTests, DescendantsSurviveACycle) {
    proc.add({.pid = 300, .parent = 301});
    proc.add({.pid = 301, .parent = 300});

    const auto links = processes().descendants(300);

    // 300 is already visited, so the loop through 301 yields 301 only once.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].pid, 301);
}

TEST_F(AgentProcessesTests, ControllingTerminal) {
    proc.add({.pid = 400, .ttyNr = static_cast<std::int32_t>(::makedev(136, 7))});
    proc.add({.pid = 401, .ttyNr = 0});
    // A pseudo-terminal number above 255 keeps major 136 in the kernel's encoding.
    proc.add({.pid = 402, .ttyNr = static_cast<std::int32_t>(::makedev(136, 300))});

    const auto p = processes();
    // Major 136 names a pseudo-terminal, /dev/pts/ followed by the minor. A zero tty number means
    // no terminal, and an unknown pid gives nullopt for both queries.
    EXPECT_EQ(p.hasControllingTerminal(400), true);
    EXPECT_EQ(p.tty(400), "/dev/pts/7");
    EXPECT_EQ(p.tty(402), "/dev/pts/300");
    EXPECT_EQ(p.hasControllingTerminal(401), false);
    EXPECT_EQ(p.tty(401), std::nullopt);
    EXPECT_EQ(p.hasControllingTerminal(403), std::nullopt);
    EXPECT_EQ(p.tty(403), std::nullopt);
}

TEST_F(AgentProcessesTests, OtherDevicesAreNamedFromTheDeviceFolder) {
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    // Other device numbers are matched against the devices in the given folder, and the fake root
    // holds none.
    EXPECT_EQ(AgentProcesses::deviceName(static_cast<std::uint32_t>(null.st_rdev), "/dev"), "null");
    EXPECT_EQ(AgentProcesses::deviceName(static_cast<std::uint32_t>(null.st_rdev), proc.root()),
              std::nullopt);
}

TEST_F(AgentProcessesTests, ResourcesAddCpuTicksAndAnonymousMemoryWithSwap) {
    const auto perSecond = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
    proc.add(
        {.pid = 500,
         .userTicks = 3 * perSecond,
         .systemTicks = perSecond / 2,
         .memoryLines = "VmRSS:\t  9000 kB\nRssAnon:\t  1000 kB\nRssFile:\t  8000 kB\nVmSwap:\t    24 kB\n"});
    proc.add({.pid = 501, .name = "kworker/0:1", .parent = 2});

    const auto p = processes();
    // CPU is 3 + 0.5 seconds of user and system ticks. Memory is RssAnon plus VmSwap, (1000 + 24)
    // kB = 1024 * 1024 bytes; VmRSS and RssFile are ignored.
    EXPECT_EQ(p.resources(500), (ProcessResources{3.5, 1024 * 1024}));
    // A kernel worker with no memory lines reports zeros, while a missing pid gives nullopt.
    EXPECT_EQ(p.resources(501), (ProcessResources{0, 0}));
    EXPECT_EQ(p.resources(502), std::nullopt);
}

TEST_F(AgentProcessesTests, ArgumentsAndEnvironmentOfAProcess) {
    proc.add({.pid = 600,
              .exe = "/usr/bin/node",
              .cmdline = nulJoined({"claude", "--resume", "", "caf\xC3\xA9"}),
              .environ = nulJoined({"HOME=/home/me", "TERM_PROGRAM=WarpTerminal", "EMPTY="})});
    proc.add({.pid = 601, .name = "kthreadd", .exe = std::nullopt, .cmdline = "", .environ = ""});

    const auto p = processes();
    // Splitting at NULs keeps the empty argument and the UTF-8 bytes.
    EXPECT_EQ(p.arguments(600), (std::vector<std::string>{"claude", "--resume", "", "café"}));
    EXPECT_EQ(p.environmentValue("TERM_PROGRAM", 600), "WarpTerminal");
    // A variable with an empty value is present, so the lookup returns an empty string.
    EXPECT_EQ(p.environmentValue("EMPTY", 600), "");
    EXPECT_EQ(p.environmentValue("claude", 600), std::nullopt); // an argument, not a variable
    EXPECT_EQ(p.environmentValue("MISSING", 600), std::nullopt);
    // An empty command line gives nullopt rather than an empty list.
    EXPECT_EQ(p.arguments(601), std::nullopt);
    EXPECT_EQ(p.environmentValue("HOME", 601), std::nullopt);
    EXPECT_EQ(p.arguments(602), std::nullopt);
}

TEST_F(AgentProcessesTests, AnUnreadableTableGivesEmptyAnswers) {
    AgentProcesses missing(proc.root() / "absent");
    // With no table, every query answers empty or false rather than failing.
    EXPECT_TRUE(missing.live(AgentProcesses::agentNames()).empty());
    EXPECT_TRUE(missing.descendants(1).empty());
    EXPECT_FALSE(missing.exists(1));
}

// The real table.

TEST(AgentProcessesLiveTests, OurOwnProcessIsReadable) {
    // Default construction reads the system table; each check compares against what this process
    // knows about itself.
    AgentProcesses processes;
    const auto self = static_cast<std::int32_t>(::getpid());

    EXPECT_TRUE(processes.exists(self));
    const auto started = processes.startedAt(self);
    ASSERT_TRUE(started.has_value());
    EXPECT_LE(*started, std::chrono::system_clock::now() + 1s);
    EXPECT_GE(*started, std::chrono::system_clock::now() - 24h);
    EXPECT_THAT(processes.ancestors(self, 1), ElementsAre(static_cast<std::int32_t>(::getppid())));
    EXPECT_EQ(processes.directory(self), std::filesystem::current_path().string());
    auto args = processes.arguments(self);
    ASSERT_TRUE(args.has_value());
    ASSERT_FALSE(args->empty());
    EXPECT_THAT(args->front(), testing::EndsWith("ModuleKitTests"));
    EXPECT_EQ(processes.environmentValue("PATH", self), std::string(::getenv("PATH")));
    const auto resources = processes.resources(self);
    ASSERT_TRUE(resources.has_value());
    EXPECT_GT(resources->residentBytes, 0u);
}

} // namespace
