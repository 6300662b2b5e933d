#pragma once

#include "KestovarCore/IoError.h"
#include "KestovarCore/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The one runner for short-lived outside command-line tools. The executable
// gets its arguments as a list, never through a shell.
namespace Shell {

using Environment = std::map<std::string, std::string>;

struct Outcome {
    // The exit code, or the number of the signal that ended the child.
    std::int32_t status = 0;
    std::string output;      // standard output, invalid UTF-8 repaired
    std::string errorOutput; // standard error, or "timed out after <whole seconds> s"
    bool timedOut = false;   // stopped at the time-out, whatever status it then gave

    bool operator==(const Outcome&) const = default;
};

// Runs `executable` (a path; PATH is not searched) with `arguments` and waits
// for it: blocking, so call it from a worker thread (see ShellTask.h).
//
// - The child runs in its own process group with standard input on
//   /dev/null. `environment`, when given, replaces the inherited one whole.
// - Both pipes are drained while the child runs, so it never blocks on a
//   full pipe. Output stays in memory.
// - At `timeout` seconds the group gets SIGTERM and, if the child still runs
//   1 s later, SIGKILL. The outcome then says so in `errorOutput`; a time-out
//   is not an error. No signal is sent once the child has been reaped.
// - A grandchild that keeps a pipe open is waited for at most 1 s after the
//   child has exited; whatever it writes later is lost.
// - `workingDirectory`, when not empty, is the child's current folder.
// - The error is the launch failure only (missing or not executable file,
//   a NUL byte inside a text, "=" in a variable name, or a working folder
//   that cannot be entered).
//
// Sets SIGPIPE to ignored for the whole process on first use; children get
// every signal back at its default.
Result<Outcome> run(const std::string& executable, const std::vector<std::string>& arguments, double timeout,
                    const std::optional<Environment>& environment = std::nullopt,
                    const std::filesystem::path& workingDirectory = {});

// The first candidate that is an executable regular file, in list order. No
// tilde expansion, no PATH search.
std::optional<std::string> locate(const std::vector<std::string>& candidates);

} // namespace Shell
