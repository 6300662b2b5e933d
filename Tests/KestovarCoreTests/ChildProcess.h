#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

// Runs code that crashes or installs process-wide handlers in a forked child.
//
// The child gets the signal set-up of a production process: the sanitizer
// build installs its own SIGSEGV/SIGBUS handlers (which would end the child
// with exit code 1 instead of the signal), so the crash signals are reset to
// their default action first. No core file is written.
class ChildProcess {
public:
    // The child's wait status; `body` may write a report to `out`, read back
    // into `output`.
    static int run(const std::function<void(int out)>& body, std::string* output = nullptr) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return -1;
        }
        pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::prctl(PR_SET_DUMPABLE, 0);
            for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGTRAP}) {
                ::signal(signal, SIG_DFL);
            }
            body(pipeEnds[1]);
            ::_exit(0); // no exit handlers: they belong to the parent
        }
        ::close(pipeEnds[1]);
        std::string text;
        char buffer[512];
        ssize_t count;
        while ((count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
            if (count > 0) {
                text.append(buffer, static_cast<std::size_t>(count));
            }
        }
        ::close(pipeEnds[0]);
        int status = -1;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (output) {
            *output = text;
        }
        return status;
    }

    static void report(int out, const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t written = ::write(out, text.data() + done, text.size() - done);
            if (written <= 0) {
                return;
            }
            done += static_cast<std::size_t>(written);
        }
    }

    static bool diedBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
    static std::string describe(int status) {
        if (WIFSIGNALED(status)) {
            return "signal " + std::to_string(WTERMSIG(status));
        }
        if (WIFEXITED(status)) {
            return "exit " + std::to_string(WEXITSTATUS(status));
        }
        return "status " + std::to_string(status);
    }
};
