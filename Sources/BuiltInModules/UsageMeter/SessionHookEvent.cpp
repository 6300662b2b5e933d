/*
 * Turns an agent's hook call, a JSON object, into a typed SessionHookEvent. read takes the event
 * name from "hook_event_name", and event builds the matching case from members read through
 * JsonAccess. A known event missing its required id or directory becomes Other instead of failing.
 * toolOutcome judges a finished tool call on its own terms, from response flags, exit codes and
 * error text.
 */
#include "BuiltInModules/UsageMeter/SessionHookEvent.h"

#include "ModuleKit/HeldPermission.h"
#include "ModuleKit/PermissionSummary.h"

#include "KestovarCore/JsonAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Json = nlohmann::json;

std::optional<std::string> string(const Json& json, std::string_view key) {
    return JsonAccess::string(json, key);
}

// The member `key` as a list made only of objects; nullptr otherwise.
const Json* objectList(const Json& json, std::string_view key) {
    // An empty array passes; a single non-object item rejects the whole list, so backgroundTasks
    // and sessionCrons then return nothing.
    const Json* list = JsonAccess::array(json, key);
    if (!list)
        return nullptr;
    const bool onlyObjects =
        std::all_of(list->begin(), list->end(), [](const Json& item) { return item.is_object(); });
    return onlyObjects ? list : nullptr;
}

std::vector<SessionHookEvent::BackgroundTask> backgroundTasks(const Json& json) {
    std::vector<SessionHookEvent::BackgroundTask> tasks;
    if (const Json* list = objectList(json, "background_tasks")) {
        for (const Json& item : *list) {
            // Each member is read on its own, so a task without "status" still appears with only
            // that member absent.
            tasks.push_back({string(item, "id"), string(item, "type"), string(item, "status"),
                             string(item, "description"), string(item, "agent_type")});
        }
    }
    return tasks;
}

std::vector<SessionHookEvent::SessionCron> sessionCrons(const Json& json) {
    std::vector<SessionHookEvent::SessionCron> crons;
    if (const Json* list = objectList(json, "session_crons")) {
        for (const Json& item : *list) {
            crons.push_back(
                {string(item, "id"), string(item, "schedule"), JsonAccess::boolean(item, "recurring")});
        }
    }
    return crons;
}

// An exact integer, or the integer part of any other number in range.
std::optional<std::int64_t> integer(const Json* value) {
    if (!value || !value->is_number())
        return std::nullopt;
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return value->get<std::int64_t>();
    }
    // 3.9 gives 3 and -2.5 gives -2; the negated range test below also rejects NaN.
    const double number = std::trunc(value->get<double>());
    // Beyond 64 bits the conversion would be undefined.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// The agents spell it both ways.
std::optional<std::int64_t> exitCode(const Json& object) {
    // Falls back to "exitCode" only when "exit_code" is absent or not a usable number.
    if (auto code = integer(JsonAccess::member(object, "exit_code")))
        return code;
    return integer(JsonAccess::member(object, "exitCode"));
}

std::optional<std::string> toolError(const Json& response) {
    // The first non-empty string among these keys wins, in this order; otherwise the non-empty
    // "text" of each "content" object is joined with newlines, and nothing comes back when neither
    // gives any text.
    for (const auto* key : {"error", "message", "stderr", "output"}) {
        if (auto text = JsonAccess::nonEmptyString(response, key))
            return text;
    }
    const Json* content = objectList(response, "content");
    if (!content)
        return std::nullopt;
    std::optional<std::string> joined;
    for (const Json& part : *content) {
        if (auto text = JsonAccess::nonEmptyString(part, "text")) {
            joined = joined ? *joined + "\n" + *text : *text;
        }
    }
    return joined;
}

// Unknown names give Other; that includes tool events listed in kWakingEvents, such as
// "PreToolUse".
SessionHookEvent::Case event(std::string_view name, const Json& json) {
    using E = SessionHookEvent;
    if (name == "SessionStart")
        return E::SessionStart{string(json, "source"), JsonAccess::integer(json, "context_tokens")};
    if (name == "SessionEnd")
        return E::SessionEnd{};
    if (name == "UserPromptSubmit")
        return E::UserPromptSubmit{};
    if (name == "Stop") {
        return E::Stop{string(json, "last_assistant_message"), backgroundTasks(json), sessionCrons(json),
                       JsonAccess::nonEmptyString(json, "turn_id")};
    }
    if (name == "Interrupt")
        return E::Interrupt{JsonAccess::nonEmptyString(json, "turn_id")};
    if (name == "StopFailure")
        return E::Failure::fromCode(string(json, "error"), string(json, "error_details"));
    // Without a non-empty "agent_id" the subagent event becomes Other; task and cwd events
    // likewise need "task_id" and "new_cwd".
    if (name == "SubagentStart" || name == "SubagentStop") {
        auto id = JsonAccess::nonEmptyString(json, "agent_id");
        if (!id)
            return E::Other{};
        auto type = JsonAccess::nonEmptyString(json, "agent_type");
        if (name == "SubagentStart")
            return E::SubagentStart{std::move(*id), std::move(type)};
        return E::SubagentStop{std::move(*id), std::move(type)};
    }
    if (name == "TaskCreated" || name == "TaskCompleted") {
        auto id = JsonAccess::nonEmptyString(json, "task_id");
        if (!id)
            return E::Other{};
        auto subject = string(json, "task_subject");
        if (name == "TaskCreated")
            return E::TaskCreated{std::move(*id), std::move(subject)};
        return E::TaskCompleted{std::move(*id), std::move(subject)};
    }
    if (name == "PermissionDenied") {
        E::Denial denial;
        denial.tool = E::readableTool(string(json, "tool_name"));
        // A summary is made only for a readable tool name, and a missing "tool_input" is
        // summarised as an empty object.
        if (denial.tool) {
            const Json* input = JsonAccess::object(json, "tool_input");
            denial.summary = PermissionSummary::summarize(*denial.tool, input ? *input : Json::object());
        }
        denial.id = string(json, "tool_use_id");
        denial.reason = string(json, "reason");
        return denial;
    }
    if (name == "PreCompact")
        return E::PreCompact{string(json, "trigger")};
    if (name == "PostCompact")
        return E::PostCompact{string(json, "trigger")};
    if (name == "CwdChanged") {
        auto directory = JsonAccess::nonEmptyString(json, "new_cwd");
        if (!directory)
            return E::Other{};
        return E::CwdChanged{std::move(*directory)};
    }
    return E::Other{};
}

} // namespace

SessionHookEvent::Failure SessionHookEvent::Failure::fromCode(std::optional<std::string> code,
                                                              std::optional<std::string> details) {
    Failure failure;
    // The raw code is kept even when no kind is found for it; an absent code leaves both absent.
    if (code)
        failure.kind = fromRaw<StopFailureKind>(*code);
    failure.code = std::move(code);
    failure.details = std::move(details);
    return failure;
}

std::optional<SessionHookEvent::Reading> SessionHookEvent::read(const nlohmann::json& json) {
    const auto name = string(json, "hook_event_name");
    if (!name)
        return std::nullopt;
    // A non-empty "agent_id" means the call comes from a subagent.
    const bool fromMainAgent = !JsonAccess::nonEmptyString(json, "agent_id");
    // The wait is cleared only for a waking event sent by the main agent, even when the event
    // itself reads as Other.
    const bool waking = std::find(kWakingEvents.begin(), kWakingEvents.end(), *name) != kWakingEvents.end();
    return Reading{SessionHookEvent{event(*name, json)}, waking && fromMainAgent};
}

SessionHookEvent::ToolOutcome SessionHookEvent::toolOutcome(std::string_view eventName,
                                                            const nlohmann::json* response,
                                                            const std::optional<std::string>& legacyError) {
    // The event name alone makes this a failure; an empty legacy error counts as no error.
    if (eventName == "PostToolUseFailure") {
        return {true, legacyError && !legacyError->empty() ? legacyError : std::nullopt};
    }
    if (!response || !response->is_object())
        return {};
    const Json& r = *response;
    // Only an explicit false "success" counts, so a response without "success" is not failed by
    // that flag.
    const bool failedByFlag = JsonAccess::boolean(r, "isError") == true ||
                              JsonAccess::boolean(r, "is_error") == true ||
                              JsonAccess::boolean(r, "success") == false;
    // The top level is searched first, then a "metadata" object: {"metadata":{"exit_code":2}}
    // fails the call, while an exit code of 0 alone does not.
    auto code = exitCode(r);
    if (!code) {
        if (const Json* metadata = JsonAccess::object(r, "metadata"))
            code = exitCode(*metadata);
    }
    if (failedByFlag || (code && *code != 0))
        return {true, toolError(r)};
    return {};
}

std::optional<std::string> SessionHookEvent::readableTool(const std::optional<std::string>& name) {
    if (!name || name->empty())
        return std::nullopt;
    return readableToolName(*name);
}

bool SessionHookEvent::startClearsLiveState(const std::optional<std::string>& source) {
    // An absent source also clears, because nothing compares unequal to "compact".
    return source != "compact";
}
