#include "BuiltInModules/LocalServices/ShellCommandRunner.h"

#include "BuiltInModules/LocalServices/Shell.h"

Result<int> ShellCommandRunner::run(const Command& command) {
    auto outcome = Shell::run(command.executable, command.arguments, command.timeout, std::nullopt,
                              command.workingDirectory);
    if (!outcome) {
        return outcome.error();
    }
    return static_cast<int>(outcome->status);
}
