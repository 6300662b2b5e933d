/*
 * Resolves the home folder and the XDG base folders through an injected variable lookup;
 * fromProcessEnvironment supplies the process's own variables.
 */
#include "KestovarCore/XdgPaths.h"

#include "KestovarCore/ProcessEnvironment.h"

#include <pwd.h>
#include <unistd.h>

XdgPaths::XdgPaths(Environment environment) : m_environment(std::move(environment)) {}

XdgPaths XdgPaths::fromProcessEnvironment() {
    return XdgPaths(ProcessEnvironment::variable);
}

std::filesystem::path XdgPaths::home() const {
    // An empty HOME is treated as unset.
    if (auto value = m_environment("HOME"); value && !value->empty()) {
        return *value;
    }
    // No HOME: fall back to the password database, as the shell would.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    // Root is the last resort when neither HOME nor the password entry gives a folder.
    return "/";
}

std::filesystem::path XdgPaths::base(const char* variable, const char* fallback) const {
    // Only absolute values count: an unset, empty or relative XDG_CONFIG_HOME such as cfg gives
    // home()/.config.
    if (auto value = m_environment(variable); value && !value->empty() && value->front() == '/') {
        return *value;
    }
    return home() / fallback;
}

std::filesystem::path XdgPaths::configHome() const {
    return base("XDG_CONFIG_HOME", ".config");
}
std::filesystem::path XdgPaths::stateHome() const {
    return base("XDG_STATE_HOME", ".local/state");
}
std::filesystem::path XdgPaths::cacheHome() const {
    return base("XDG_CACHE_HOME", ".cache");
}
std::filesystem::path XdgPaths::dataHome() const {
    return base("XDG_DATA_HOME", ".local/share");
}
