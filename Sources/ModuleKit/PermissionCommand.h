#pragma once

#include "ModuleKit/PendingPermission.h"
#include "ModuleKit/PermissionDecision.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The answer a permission command gives for a request still pending.
struct PermissionResponse {
    std::string requestID;
    PermissionDecision decision = PermissionDecision::allow;
    std::map<std::string, std::string> answers; // question text to answer; empty for a decision

    bool operator==(const PermissionResponse&) const = default;
};

// An answer or decision carried in a popover row's command id:
// "permission:answer:<request>:<option>" or
// "permission:decide:<request>:<allow|deny|dontAsk>". The request id may
// hold colons; the value follows the last one.
struct PermissionCommand {
    struct Answer {
        std::string request;
        std::int64_t option = 0;
        bool operator==(const Answer&) const = default;
    };
    struct Decide {
        std::string request;
        PermissionDecision decision = PermissionDecision::allow;
        bool operator==(const Decide&) const = default;
    };

    static constexpr std::string_view kPrefix = "permission:";

    std::variant<Answer, Decide> value;

    static PermissionCommand answer(std::string request, std::int64_t option) {
        return {Answer{std::move(request), option}};
    }
    static PermissionCommand decide(std::string request, PermissionDecision decision) {
        return {Decide{std::move(request), decision}};
    }

    // The command written in `id`; nothing for anything the grammar does not
    // allow.
    static std::optional<PermissionCommand> parse(std::string_view id);

    std::string id() const;
    const std::string& requestID() const;

    // The answer for the first pending request with this command's id, when
    // that request can still take it; nothing for a stale or unfitting command.
    std::optional<PermissionResponse> response(const std::vector<PendingPermission>& pending) const;

    bool operator==(const PermissionCommand&) const = default;
};
