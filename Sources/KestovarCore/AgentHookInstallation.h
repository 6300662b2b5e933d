#pragma once

// Whether an agent's hooks into the program are in its settings. The agents'
// hook installers answer it; the diagnostics facts only read it.
class AgentHookInstallation {
public:
    virtual ~AgentHookInstallation() = default;
    // Only reads: false when the agent's settings file is missing,
    // unreadable or holds none of the program's hooks.
    virtual bool isInstalled() const = 0;
};
