/*
 * Runs an executable with arguments, collects its stdout and stderr under a time-out, and finds
 * the first runnable path among candidates. run validates its inputs and spawns the child in its
 * own process group, with stdin from /dev/null and both outputs on non-blocking pipes. It then
 * loops: reap with waitpid, send SIGTERM at the deadline and SIGKILL a second later, poll the
 * pipes and a pidfd when one exists, and drain them. After the reap, pipes are read for up to one
 * more second before the outcome is built.
 */
#include "BuiltInModules/LocalServices/Shell.h"

#include "KestovarCore/FileDescriptor.h"
#include "KestovarCore/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Shell {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Time between the SIGTERM sent at the deadline and the SIGKILL that follows.
constexpr auto kKillDelay = std::chrono::seconds(1);
// How long pipes that a grandchild inherited are still read after the child exited.
constexpr auto kPipeGrace = std::chrono::seconds(1);
// Without pidfd the child's exit is noticed by polling at this pace.
constexpr auto kExitPollInterval = std::chrono::milliseconds(10);
// Longer time-outs are taken as this, which keeps the deadline arithmetic finite.
constexpr double kLongestTimeout = 1e7;

// SIGPIPE is ignored process-wide, once, so writes to a pipe without a reader fail with EPIPE
// instead of ending the process. The child has it reset to the default below.
void ignoreSigpipeOnce() {
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

bool hasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

int makePipe(Pipe& pipe) {
    int fds[2];
    // O_CLOEXEC keeps every pipe end out of the child, except the copies that the spawn's dup2
    // actions place on stdout and stderr.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return errno;
    }
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return 0;
}

// Owns the spawn file actions and attributes, so they are destroyed on every return path of run.
class SpawnSetup {
public:
    SpawnSetup() {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Returns -1 when the system call is unavailable at build time or fails. run then falls back to
// calling waitpid every 10 ms.
int pidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Sends `signal` to the child's group, or to the child alone if it left the
// group. Only called while the child is not yet reaped, so its pid (and the
// group id it gave) cannot belong to another process.
void signalChild(pid_t pid, int signal) {
    if (::kill(-pid, signal) != 0) {
        ::kill(pid, signal);
    }
}

// Reads what is there; false once the pipe reached its end (or failed).
bool drain(int fd, std::string& into) {
    // Loops until the non-blocking pipe is empty (EAGAIN) or closed, so one wake-up takes
    // everything available.
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        return false;
    }
}

// A normal exit yields its exit code, a death by signal yields the signal number, and any other
// status yields -1.
std::int32_t statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        return WTERMSIG(waitStatus);
    }
    return -1;
}

} // namespace

Result<Outcome> run(const std::string& executable, const std::vector<std::string>& arguments, double timeout,
                    const std::optional<Environment>& environment,
                    const std::filesystem::path& workingDirectory) {
    ignoreSigpipeOnce();

    // Texts that C strings would silently cut, or a name that would become
    // another variable, are refused before anything starts.
    bool malformed = executable.empty() || hasNul(executable) ||
                     std::any_of(arguments.begin(), arguments.end(), hasNul) ||
                     hasNul(workingDirectory.native());
    std::vector<std::string> variables;
    if (environment) {
        for (const auto& [name, value] : *environment) {
            malformed = malformed || name.empty() || name.find('=') != std::string::npos || hasNul(name) ||
                        hasNul(value);
            variables.push_back(name + "=" + value);
        }
    }
    if (malformed) {
        // EINVAL reports refused input before any pipe or process is created.
        return ioError(executable, EINVAL, "launch");
    }

    // argv[0] is the executable path itself, and the array ends with the null pointer that
    // posix_spawn requires.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    Pipe out;
    Pipe err;
    if (int code = makePipe(out); code != 0) {
        return ioError(executable, code, "pipe");
    }
    if (int code = makePipe(err); code != 0) {
        return ioError(executable, code, "pipe");
    }
    // stdin comes from /dev/null, so a child that reads input sees end of file instead of waiting.
    FileDescriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!input.valid()) {
        return ioError("/dev/null", errno, "open");
    }

    SpawnSetup setup;
    ::posix_spawn_file_actions_adddup2(&setup.actions, input.get(), STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, out.write.get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, err.write.get(), STDERR_FILENO);
    if (!workingDirectory.empty()) {
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, workingDirectory.c_str());
    }
    // Own process group, so that a time-out reaches the tool's own children too;
    // a clean signal mask and default dispositions (our ignored SIGPIPE included).
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // allSignals lists signals 1 to 31, except the two that cannot be caught;
    // POSIX_SPAWN_SETSIGDEF resets each one to its default in the child.
    sigset_t allSignals;
    sigemptyset(&allSignals);
    for (int signal = 1; signal < 32; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            sigaddset(&allSignals, signal);
        }
    }
    ::posix_spawnattr_setpgroup(&setup.attributes, 0);
    ::posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    ::posix_spawnattr_setsigdefault(&setup.attributes, &allSignals);
    ::posix_spawnattr_setflags(&setup.attributes,
                               POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // posix_spawn does no PATH search, so executable must be a path, such as one that locate
    // returns. Without an environment the child inherits this process's own.
    const int launched = ::posix_spawn(&pid, executable.c_str(), &setup.actions, &setup.attributes,
                                       argv.data(), environment ? envp.data() : environ);
    // The parent closes its write ends right after spawning; otherwise the pipes would never reach
    // end of file after the child exits.
    out.write.reset();
    err.write.reset();
    input.reset();
    if (launched != 0) {
        return ioError(executable, launched, "launch");
    }

    const auto start = SteadyClock::now();
    // NaN and negative values give an immediate deadline, and huge or infinite ones are capped at
    // kLongestTimeout. For example, -5 becomes 0, so the first pass sends SIGTERM unless the child
    // is already reaped.
    const double seconds = std::clamp(std::isnan(timeout) ? 0.0 : timeout, 0.0, kLongestTimeout);
    const auto deadline =
        start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));

    ::fcntl(out.read.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(err.read.get(), F_SETFL, O_NONBLOCK);
    // Without a pidfd the exit notice stays invalid, and the loop wakes every 10 ms to call
    // waitpid.
    FileDescriptor exitNotice(pidfdOpen(pid)); // readable once the child has exited

    std::string output;
    std::string errorOutput;
    bool timedOut = false;
    bool killed = false;
    bool reaped = false;
    std::optional<int> waitStatus; // absent when someone else reaped the child
    SteadyClock::time_point killAt;
    SteadyClock::time_point graceEnd;

    for (;;) {
        const auto now = SteadyClock::now();
        if (!reaped) {
            int status = 0;
            const pid_t waited = ::waitpid(pid, &status, WNOHANG);
            // ECHILD means the child was reaped elsewhere. It still counts as exited but leaves no
            // status, so the outcome reports -1.
            if (waited == pid || (waited < 0 && errno == ECHILD)) {
                if (waited == pid) {
                    waitStatus = status;
                }
                reaped = true;
                // Pipes inherited by grandchildren may stay open after the exit; graceEnd limits
                // how long they are still read.
                graceEnd = now + kPipeGrace;
                // Closing the pidfd stops poll from reporting the same exit on every later pass.
                exitNotice.reset();
            }
        }
        if (!reaped && !timedOut && now >= deadline) {
            timedOut = true;
            signalChild(pid, SIGTERM);
            killAt = now + kKillDelay;
        }
        // SIGKILL is sent once, one second after SIGTERM, and only if the child is still not
        // reaped.
        if (!reaped && timedOut && !killed && now >= killAt) {
            killed = true;
            signalChild(pid, SIGKILL);
        }
        const bool pipesOpen = out.read.valid() || err.read.valid();
        // The loop ends only after the reap, once both pipes reached end of file or the grace
        // second ran out.
        if (reaped && (!pipesOpen || now >= graceEnd)) {
            break;
        }

        // Sleep until a pipe has data, the child exits or the next step is due.
        std::optional<SteadyClock::time_point> wake;
        auto earliest = [&](SteadyClock::time_point t) { wake = wake ? std::min(*wake, t) : t; };
        if (reaped) {
            earliest(graceEnd);
        } else {
            if (!timedOut) {
                earliest(deadline);
            } else if (!killed) {
                earliest(killAt);
            }
            if (!exitNotice.valid()) {
                earliest(now + kExitPollInterval);
            }
        }
        int waitMs = -1;
        if (wake) {
            // The wait is rounded up to whole milliseconds so poll does not wake just before the
            // due time, and capped at 60 seconds. With no due time, -1 waits until a descriptor is
            // ready.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
            waitMs = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
        }
        std::array<pollfd, 3> fds{};
        nfds_t count = 0;
        // At most three descriptors are polled: the two output pipes and the exit notice, each
        // only while still open.
        for (const FileDescriptor* fd : {&out.read, &err.read, &exitNotice}) {
            if (fd->valid()) {
                fds[count++] = pollfd{fd->get(), POLLIN, 0};
            }
        }
        // With no descriptor left this only waits for the next exit poll.
        if (::poll(fds.data(), count, waitMs) < 0 && errno != EINTR) {
            // A poll failure other than an interrupt sleeps one poll interval instead, so the loop
            // does not spin.
            std::this_thread::sleep_for(kExitPollInterval);
        }
        // A pipe that reached end of file or failed is closed and is no longer polled.
        if (out.read.valid() && !drain(out.read.get(), output)) {
            out.read.reset();
        }
        if (err.read.valid() && !drain(err.read.get(), errorOutput)) {
            err.read.reset();
        }
    }

    Outcome outcome;
    outcome.status = waitStatus ? statusOf(*waitStatus) : -1;
    outcome.output = Utf8::repair(output);
    outcome.timedOut = timedOut;
    if (timedOut) {
        // On time-out, the captured stderr is replaced by a message with whole seconds; for
        // example, 2.7 gives "timed out after 2 s".
        outcome.errorOutput = "timed out after " + std::to_string(static_cast<long long>(seconds)) + " s";
    } else {
        outcome.errorOutput = Utf8::repair(errorOutput);
    }
    return outcome;
}

// Returns the first candidate that stat, following links, shows to be a regular file and that
// access finds executable for the process's real ids, or nothing.
std::optional<std::string> locate(const std::vector<std::string>& candidates) {
    for (const auto& candidate : candidates) {
        struct stat info {};
        if (candidate.empty() || hasNul(candidate) || ::stat(candidate.c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace Shell
