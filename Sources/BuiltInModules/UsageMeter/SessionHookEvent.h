#pragma once

#include "BuiltInModules/UsageMeter/StopFailureKind.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An agent's hook call typed by its "hook_event_name", with the members the
// session state uses. Reading never fails: a mistyped member is absent, and a
// known event without its required member is `Other`.
struct SessionHookEvent {
    struct SessionStart {
        std::optional<std::string> source;
        std::optional<std::int64_t> contextTokens;
        bool operator==(const SessionStart&) const = default;
    };
    struct BackgroundTask {
        std::optional<std::string> id;
        std::optional<std::string> type;
        std::optional<std::string> status;
        std::optional<std::string> description;
        std::optional<std::string> agentType;
        bool operator==(const BackgroundTask&) const = default;
    };
    struct SessionCron {
        std::optional<std::string> id;
        std::optional<std::string> schedule;
        std::optional<bool> recurring;
        bool operator==(const SessionCron&) const = default;
    };
    struct Stop {
        std::optional<std::string> lastAssistantMessage;
        std::vector<BackgroundTask> backgroundTasks;
        std::vector<SessionCron> sessionCrons;
        std::optional<std::string> turnID;
        bool operator==(const Stop&) const = default;
    };
    struct Interrupt {
        std::optional<std::string> turnID;
        bool operator==(const Interrupt&) const = default;
    };
    // A "StopFailure": the agent's error string and what it means.
    struct Failure {
        std::optional<std::string> code;
        std::optional<StopFailureKind> kind;
        std::optional<std::string> details;

        // `kind` from `code` when it is one of the known error strings.
        static Failure fromCode(std::optional<std::string> code, std::optional<std::string> details);
        bool operator==(const Failure&) const = default;
    };
    struct SubagentStart {
        std::string id;
        std::optional<std::string> type;
        bool operator==(const SubagentStart&) const = default;
    };
    struct SubagentStop {
        std::string id;
        std::optional<std::string> type;
        bool operator==(const SubagentStop&) const = default;
    };
    struct TaskCreated {
        std::string id;
        std::optional<std::string> subject;
        bool operator==(const TaskCreated&) const = default;
    };
    struct TaskCompleted {
        std::string id;
        std::optional<std::string> subject;
        bool operator==(const TaskCompleted&) const = default;
    };
    // A "PermissionDenied": the tool call the agent's classifier refused.
    struct Denial {
        std::optional<std::string> id;   // the tool call id
        std::optional<std::string> tool; // readable tool name
        std::optional<std::string> summary;
        std::optional<std::string> reason;
        bool operator==(const Denial&) const = default;
    };
    struct PreCompact {
        std::optional<std::string> trigger;
        bool operator==(const PreCompact&) const = default;
    };
    struct PostCompact {
        std::optional<std::string> trigger;
        bool operator==(const PostCompact&) const = default;
    };
    struct CwdChanged {
        std::string directory;
        bool operator==(const CwdChanged&) const = default;
    };
    struct SessionEnd {
        bool operator==(const SessionEnd&) const = default;
    };
    struct UserPromptSubmit {
        bool operator==(const UserPromptSubmit&) const = default;
    };
    struct Other {
        bool operator==(const Other&) const = default;
    };

    using Case = std::variant<SessionStart, Stop, Interrupt, Failure, SubagentStart, SubagentStop,
                              TaskCreated, TaskCompleted, Denial, PreCompact, PostCompact, CwdChanged,
                              SessionEnd, UserPromptSubmit, Other>;

    struct ToolOutcome {
        bool failed = false;
        std::optional<std::string> error;
        bool operator==(const ToolOutcome&) const = default;
    };
    struct Reading;

    Case value = Other{};

    template <typename T>
    const T* as() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const SessionHookEvent&) const = default;

    // The event names after which a main-agent session no longer waits for its background work.
    static constexpr std::array<std::string_view, 11> kWakingEvents{
        "UserPromptSubmit", "PreToolUse",  "PostToolUse",  "PostToolUseFailure", "PermissionRequest", "Stop",
        "Interrupt",        "StopFailure", "SessionStart", "SessionEnd",         "PostModelSwitch",
    };

    // Nothing when `json` has no string "hook_event_name".
    static std::optional<Reading> read(const nlohmann::json& json);

    // How a finished tool call went. `response` is the body's "tool_response"
    // (nullptr when absent); `legacyError` its top-level "error" string.
    static ToolOutcome toolOutcome(std::string_view eventName, const nlohmann::json* response,
                                   const std::optional<std::string>& legacyError);

    // The last "__"-separated piece of a tool name (mcp__github__create_issue →
    // create_issue); nothing for an absent or empty name.
    static std::optional<std::string> readableTool(const std::optional<std::string>& name);

    // Only a start after compaction keeps the session's live state.
    static bool startClearsLiveState(const std::optional<std::string>& source);
};

struct SessionHookEvent::Reading {
    SessionHookEvent event;
    bool clearsBackgroundWait = false;
    bool operator==(const Reading&) const = default;
};
