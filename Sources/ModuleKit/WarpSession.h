#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AgentProcesses;

// Whether an agent process runs inside the Warp terminal, told by two
// variables of its environment, and the link that focuses its tab.
namespace WarpSession {

inline constexpr std::string_view bundleID = "dev.warp.Warp-Stable";
inline constexpr std::string_view focusURLVariable = "WARP_FOCUS_URL";
inline constexpr std::string_view terminalVariable = "TERM_PROGRAM";
inline constexpr std::string_view terminalName = "WarpTerminal";

// The focus link of the tab that runs `pid`, normalised as
// "warp://session/<32 lower-case hex digits>".
std::optional<std::string> focusURL(const AgentProcesses& processes, std::int32_t pid);
// Accepts exactly "warp://session/<32 hex digits>": no user, password, port,
// query or fragment. The id comes back in lower case.
std::optional<std::string> focusURL(std::optional<std::string_view> value);

bool isHosted(const AgentProcesses& processes, std::int32_t pid);
// A valid focus link, or else a terminal named "WarpTerminal"; an invalid link
// does not count by itself.
bool isHosted(std::optional<std::string_view> focusURL, std::optional<std::string_view> terminal);

} // namespace WarpSession
