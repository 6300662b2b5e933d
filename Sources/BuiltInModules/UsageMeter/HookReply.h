#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The bytes the hook listener writes back. A connection carries at most one
// interim and exactly one final reply; every final reply closes it.
namespace HookReply {

inline constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
inline constexpr std::string_view kEmpty =
    "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The 200 reply carrying `reply` as compact JSON; the empty reply when it
// cannot be serialised (a string that is not UTF-8).
std::string decision(const nlohmann::json& reply);

} // namespace HookReply
