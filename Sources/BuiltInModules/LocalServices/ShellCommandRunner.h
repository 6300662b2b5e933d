#pragma once

#include "KestovarCore/CommandRunner.h"

// Commands through the process runner (`Shell::run`).
class ShellCommandRunner final : public CommandRunner {
public:
    // What a tool that exited 0 after its time-out reports, as timeout(1) does.
    static constexpr int kTimedOutStatus = 124;

    Result<int> run(const Command& command) override;
};
