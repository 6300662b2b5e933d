#include "BuiltInModules/LocalServices/ShellCommandRunner.h"

#include "BuiltInModules/LocalServices/Shell.h"

Result<int> ShellCommandRunner::run(const Command& command) {
    auto outcome = Shell::run(command.executable, command.arguments, command.timeout, std::nullopt,
                              command.workingDirectory);
    if (!outcome) {
        return outcome.error();
    }
    // A tool that catches the stop signal may still exit 0; it did not finish.
    if (outcome->timedOut && outcome->status == 0) {
        return kTimedOutStatus;
    }
    return static_cast<int>(outcome->status);
}
