/*
 * Turns a permission hook event into a held request. The raw tool name, the tool input and the
 * suggestion objects are kept for building the reply. The pending request shown to the user is
 * filled from the event, from the session context, and from summaries that are worked out from the
 * tool input.
 */
#include "ModuleKit/HeldPermission.h"

#include "ModuleKit/PermissionSummary.h"

#include "KestovarCore/JsonAccess.h"

std::string readableToolName(std::string_view rawTool) {
    if (rawTool.empty()) {
        return "?";
    }
    // Split left to right at every "__", as the agents name them.
    std::size_t start = 0;
    // Each match moves start past that "__", so "srv__files__read" ends with start 12 and gives
    // "read".
    for (auto at = rawTool.find("__"); at != std::string_view::npos; at = rawTool.find("__", start)) {
        start = at + 2;
    }
    return std::string(rawTool.substr(start));
}

HeldPermission HeldPermission::read(const nlohmann::json& event, const PermissionSessionContext& session,
                                    Clock::TimePoint arrivedAt, const std::function<std::string()>& newID) {
    HeldPermission held;
    // A missing tool name is stored as empty text, which readableToolName shows as "?".
    held.rawTool = JsonAccess::string(event, "tool_name").value_or("");
    if (const auto* input = JsonAccess::object(event, "tool_input")) {
        held.toolInput = *input;
    }
    if (const auto* suggestions = JsonAccess::array(event, "permission_suggestions")) {
        for (const auto& suggestion : *suggestions) {
            // Entries that are not objects are dropped, so every stored suggestion is an object.
            if (suggestion.is_object()) {
                held.suggestions.push_back(suggestion);
            }
        }
    }

    auto& request = held.request;
    // An empty id would collide with other held requests and could not be
    // named by a command id, so it counts as absent.
    auto id = JsonAccess::string(event, "tool_use_id");
    request.id = id && !id->empty() ? std::move(*id) : newID();
    request.sessionID = JsonAccess::string(event, "session_id").value_or("");
    request.tool = readableToolName(held.rawTool);
    // The summary, files and network target are looked up by the readable name, while the question
    // and the plan below are read with the raw name.
    request.summary = PermissionSummary::summarize(request.tool, held.toolInput);
    request.files = PermissionSummary::files(request.tool, held.toolInput);
    request.networkTarget = PermissionSummary::networkTarget(request.tool, held.toolInput);
    request.sessionTitle = session.title;
    request.project = session.project;
    // An empty cwd counts as absent, and directory keeps its default.
    if (auto cwd = JsonAccess::string(event, "cwd"); cwd && !cwd->empty()) {
        request.directory = std::move(*cwd);
    }
    request.sessionColor = session.color;
    request.question = AgentQuestion::read(held.rawTool, held.toolInput);
    request.plan = PermissionSummary::plan(held.rawTool, held.toolInput);
    request.askedAt = arrivedAt;
    request.agentLabel = session.agent.label;
    request.supportsAlwaysAllow = session.agent.supportsAlwaysAllow;
    request.isExpired = false;
    request.host = session.host;
    return held;
}
