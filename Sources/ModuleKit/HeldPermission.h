#pragma once

#include "ModuleKit/PendingPermission.h"
#include "ModuleKit/PermissionAgent.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the hook listener knows of the session a request belongs to.
struct PermissionSessionContext {
    std::optional<std::string> title;
    std::optional<std::string> project;
    std::optional<RoleColor> color;
    PermissionAgent agent;
    std::optional<PermissionHost> host;
};

// A "PermissionRequest" hook event as the listener holds it: the request
// shown to the user, and what the reply needs of the event.
struct HeldPermission {
    PendingPermission request;
    std::string rawTool; // "tool_name" as sent; empty when absent
    nlohmann::json toolInput = nlohmann::json::object();
    std::vector<nlohmann::json> suggestions; // "permission_suggestions" objects

    // The request of `event` (a JSON object; anything else reads as an empty
    // one). `newID` is asked for an id only when the event has no
    // "tool_use_id".
    static HeldPermission read(const nlohmann::json& event, const PermissionSessionContext& session,
                               Clock::TimePoint arrivedAt, const std::function<std::string()>& newID);

    bool operator==(const HeldPermission&) const = default;
};

// The readable name of a tool: the part after its last "__", so tools of an
// attached server read without their prefixes; "?" for an empty name.
std::string readableToolName(std::string_view rawTool);
