#pragma once

#include <string>

// What an agent accepts in a permission reply.
struct PermissionAgent {
    std::string label;
    // Session rules in the reply, so "don't ask again" can be offered.
    bool supportsAlwaysAllow = false;
    // A replacement tool input (answers to a question) in the reply.
    bool acceptsUpdatedInput = false;

    static PermissionAgent claude() { return {"Claude Code", true, true}; }
    static PermissionAgent codex() { return {"Codex", false, false}; }

    bool operator==(const PermissionAgent&) const = default;
};
