#pragma once

#include "KestovarCore/CommandRunner.h"

// Commands through the process runner (`Shell::run`).
class ShellCommandRunner final : public CommandRunner {
public:
    Result<int> run(const Command& command) override;
};
