#pragma once

#include "ModuleKit/AgentQuestion.h"
#include "ModuleKit/RoleColor.h"

#include "KestovarCore/Clock.h"

#include <optional>
#include <string>
#include <vector>

// The application that shows and answers a request itself instead of us.
enum class PermissionHost { claudeDesktop, unknownApp };

// A request an agent holds open on the hook listener until the user answers
// it, it lapses, or it is answered elsewhere.
struct PendingPermission {
    // Unique among the requests held at one time; the request part of
    // permission command ids.
    std::string id;
    std::string sessionID;
    std::string tool; // readable name: the last "__" component
    std::string summary;
    std::vector<std::string> files;
    std::optional<std::string> networkTarget;
    std::optional<std::string> sessionTitle;
    std::optional<std::string> project;
    std::optional<std::string> directory;
    std::optional<RoleColor> sessionColor;
    std::optional<AgentQuestion> question;
    std::optional<std::string> plan;
    Clock::TimePoint askedAt{};
    std::optional<std::string> agentLabel;
    bool supportsAlwaysAllow = false;
    // Still listed, but no longer answerable.
    bool isExpired = false;
    std::optional<PermissionHost> host;

    // The touched file names when there are any, else the summary.
    std::string inlineSummary() const;
    bool answeredByHost() const { return host.has_value(); }
    bool isAnswerable() const { return !isExpired && !host; }

    PendingPermission expired() const;

    bool operator==(const PendingPermission&) const = default;
};
