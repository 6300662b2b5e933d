#pragma once

#include "KestovarCore/CommandRunner.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// Records the commands it is given and answers with `respond` (exit status 0
// when none is set), which may also act on the file system like the tool.
class FakeCommandRunner final : public CommandRunner {
public:
    using Respond = std::function<Result<int>(const Command&)>;

    FakeCommandRunner() = default;
    explicit FakeCommandRunner(Respond respond) : m_respond(std::move(respond)) {}

    Result<int> run(const Command& command) override {
        Respond respond;
        {
            std::lock_guard lock(m_mutex);
            m_commands.push_back(command);
            respond = m_respond;
        }
        return respond ? respond(command) : Result<int>(0);
    }

    std::vector<Command> commands() const {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }

private:
    const Respond m_respond;
    mutable std::mutex m_mutex;
    std::vector<Command> m_commands; // guarded by m_mutex
};
