/*
 * Recognises Warp focus links and decides whether a process runs inside Warp. The string overloads
 * do the checking. The overloads taking `AgentProcesses` look up the process's environment
 * variables and pass them on, so both paths follow the same rules.
 */
#include "ModuleKit/WarpSession.h"

#include "ModuleKit/AgentProcesses.h"

#include <algorithm>

namespace WarpSession {
namespace {

constexpr std::size_t kIdLength = 32;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::optional<std::string> focusURL(std::optional<std::string_view> value) {
    if (!value) {
        return std::nullopt;
    }
    constexpr std::string_view kPrefix = "warp://";
    std::string_view rest = *value;
    if (!rest.starts_with(kPrefix)) {
        return std::nullopt;
    }
    rest.remove_prefix(kPrefix.size());
    // Any query or fragment, even an empty one, disqualifies the link.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    // The authority must be the bare host: no user, password or port.
    if (rest.substr(0, slash) != "session") {
        return std::nullopt;
    }
    const auto id = rest.substr(slash + 1);
    if (id.size() != kIdLength || !std::all_of(id.begin(), id.end(), isHexDigit)) {
        return std::nullopt;
    }
    std::string link = "warp://session/";
    for (char c : id) {
        link.push_back(c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return link;
}

std::optional<std::string> focusURL(const AgentProcesses& processes, std::int32_t pid) {
    auto value = processes.environmentValue(focusURLVariable, pid);
    if (!value) {
        return std::nullopt;
    }
    return focusURL(std::string_view(*value));
}

bool isHosted(std::optional<std::string_view> focusValue, std::optional<std::string_view> terminal) {
    // The terminal must equal "WarpTerminal" exactly, letter case included, and an absent variable
    // never matches.
    return focusURL(focusValue).has_value() || terminal == terminalName;
}

bool isHosted(const AgentProcesses& processes, std::int32_t pid) {
    auto focus = processes.environmentValue(focusURLVariable, pid);
    auto terminal = processes.environmentValue(terminalVariable, pid);
    // The views point into `focus` and `terminal`, which live until the return, so the call below
    // reads valid text.
    std::optional<std::string_view> focusView;
    std::optional<std::string_view> terminalView;
    if (focus) {
        focusView = *focus;
    }
    if (terminal) {
        terminalView = *terminal;
    }
    return isHosted(focusView, terminalView);
}

} // namespace WarpSession
