#pragma once

#include "KestovarCore/RawEnum.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's answer to a held tool request.
enum class PermissionDecision {
    allow,   // this call only
    deny,    // refuse; the agent is told why
    dontAsk, // allow, and stop asking for this tool in this session
};

template <>
struct RawCases<PermissionDecision> {
    static constexpr std::array kCases{
        std::pair{PermissionDecision::allow, std::string_view{"allow"}},
        std::pair{PermissionDecision::deny, std::string_view{"deny"}},
        std::pair{PermissionDecision::dontAsk, std::string_view{"dontAsk"}},
    };
};

// The hook reply objects the agent reads.
namespace PermissionReply {

// What the reason of a denial from Kestovar always says.
inline constexpr std::string_view kDeniedReason = "Denied by the user on Kestovar";

// The decision actually sent: "don't ask again" is a plain allow for an agent
// without session rules.
PermissionDecision answered(PermissionDecision decision, bool supportsAlwaysAllow);

// The reply object for `decision`. `reason` is used only for a denial;
// `updatedInput` (the tool input to run instead) only when the agent accepts
// it; `tool` is the tool name as the agent sent it and `suggestions` the
// request's "permission_suggestions".
nlohmann::json payload(PermissionDecision decision, std::string_view reason,
                       const std::optional<nlohmann::json>& updatedInput, std::string_view tool,
                       const std::vector<nlohmann::json>& suggestions, bool supportsAlwaysAllow,
                       bool acceptsUpdatedInput);

// The session rules of a "don't ask again" reply: the agent's first
// suggestion that adds an allow rule, else one allow rule for `tool`.
nlohmann::json permissionUpdates(std::string_view tool, const std::vector<nlohmann::json>& suggestions);

// `decisionObject` in the envelope of a "PermissionRequest" reply.
nlohmann::json envelope(nlohmann::json decisionObject);

// The held tool input with its "answers" replaced by `answers` (question text
// to answer text); nothing when there are no answers.
std::optional<nlohmann::json> updatedInput(const nlohmann::json& toolInput,
                                           const std::map<std::string, std::string>& answers);

} // namespace PermissionReply
