/*
 * Builds the JSON replies written back to an agent for a held permission request. payload first
 * settles the effective decision with answered, then fills the decision object. For dontAsk it
 * adds session rules from permissionUpdates, and it wraps the result with envelope. updatedInput
 * builds the replacement tool input that payload may carry.
 */
#include "ModuleKit/PermissionDecision.h"

#include "KestovarCore/JsonAccess.h"

namespace PermissionReply {

// Example: dontAsk for an agent without session rules is sent as allow, so payload adds no
// updatedPermissions.
PermissionDecision answered(PermissionDecision decision, bool supportsAlwaysAllow) {
    if (decision == PermissionDecision::dontAsk && !supportsAlwaysAllow) {
        return PermissionDecision::allow;
    }
    return decision;
}

nlohmann::json payload(PermissionDecision decision, std::string_view reason,
                       const std::optional<nlohmann::json>& updatedInput, std::string_view tool,
                       const std::vector<nlohmann::json>& suggestions, bool supportsAlwaysAllow,
                       bool acceptsUpdatedInput) {
    auto effective = answered(decision, supportsAlwaysAllow);
    auto object = nlohmann::json::object();
    // A denial carries only the reason; updated input and rules are never added to it.
    if (effective == PermissionDecision::deny) {
        object["behavior"] = "deny";
        object["message"] = reason;
        return envelope(std::move(object));
    }
    object["behavior"] = "allow";
    // Input the agent does not accept is dropped, and the reply stays a plain allow.
    if (updatedInput && acceptsUpdatedInput) {
        object["updatedInput"] = *updatedInput;
    }
    if (effective == PermissionDecision::dontAsk) {
        object["updatedPermissions"] = permissionUpdates(tool, suggestions);
    }
    return envelope(std::move(object));
}

nlohmann::json permissionUpdates(std::string_view tool, const std::vector<nlohmann::json>& suggestions) {
    for (const auto& suggestion : suggestions) {
        // Non-objects and empty objects are skipped before any key is read.
        if (!suggestion.is_object() || suggestion.empty()) {
            continue;
        }
        // Only the first matching suggestion is kept, alone in the array, even when later ones
        // also match.
        if (JsonAccess::string(suggestion, "type") == "addRules" &&
            JsonAccess::string(suggestion, "behavior") == "allow") {
            return nlohmann::json::array({suggestion});
        }
    }
    // Fallback: one allow rule for the session that names `tool` as the agent sent it.
    return nlohmann::json::array({{
        {"type", "addRules"},
        {"rules", nlohmann::json::array({{{"toolName", tool}}})},
        {"behavior", "allow"},
        {"destination", "session"},
    }});
}

nlohmann::json envelope(nlohmann::json decisionObject) {
    return {{"hookSpecificOutput",
             {{"hookEventName", "PermissionRequest"}, {"decision", std::move(decisionObject)}}}};
}

std::optional<nlohmann::json> updatedInput(const nlohmann::json& toolInput,
                                           const std::map<std::string, std::string>& answers) {
    if (answers.empty()) {
        return std::nullopt;
    }
    // A non-object input is replaced by an empty object, so the result is always an object; an
    // existing "answers" key is overwritten.
    nlohmann::json input = toolInput.is_object() ? toolInput : nlohmann::json::object();
    input["answers"] = answers;
    return input;
}

} // namespace PermissionReply
