#pragma once

#include "KestovarCore/Result.h"

#include <filesystem>
#include <string>
#include <vector>

// Runs an outside command-line tool to its end, with its arguments as a list
// and its own output discarded. Blocking: call it off the main thread.
class CommandRunner {
public:
    struct Command {
        std::string executable; // a path; PATH is not searched
        std::vector<std::string> arguments;
        std::filesystem::path workingDirectory; // empty: the caller's
        double timeout = 60;                    // seconds; then the tool is stopped

        bool operator==(const Command&) const = default;
    };

    virtual ~CommandRunner() = default;
    // The exit status: non-zero also for a tool ended by a signal or the
    // time-out. The error is a failure to start the tool.
    virtual Result<int> run(const Command& command) = 0;
};
