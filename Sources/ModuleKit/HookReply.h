#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The bytes the hook listener writes back. A connection carries at most one
// interim and exactly one final reply; every final reply closes it.
namespace HookReply {

// The interim reply to a request that announced "Expect: 100-continue" and
// whose body has not arrived yet.
inline constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// What the listener sends when it has nothing to say, or the reply object
// cannot be written as JSON.
inline constexpr std::string_view kNoContent = "HTTP/1.1 204 No Content\r\n"
                                               "Content-Length: 0\r\n"
                                               "Connection: close\r\n"
                                               "\r\n";

// A 200 reply whose body is `object` as compact JSON; `kNoContent` when it
// cannot be serialised (text that is not valid UTF-8).
std::string message(const nlohmann::json& object);

} // namespace HookReply
