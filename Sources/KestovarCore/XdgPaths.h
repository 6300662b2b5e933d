#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The XDG base folders, read from an environment so tests can hand in a
// temporary HOME. Relative XDG values are ignored, as the XDG rules ask.
class XdgPaths {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    explicit XdgPaths(Environment environment);
    // Reads the process environment.
    static XdgPaths fromProcessEnvironment();

    std::filesystem::path home() const;
    std::filesystem::path configHome() const; // $XDG_CONFIG_HOME or ~/.config
    std::filesystem::path stateHome() const;  // $XDG_STATE_HOME or ~/.local/state
    std::filesystem::path cacheHome() const;  // $XDG_CACHE_HOME or ~/.cache
    std::filesystem::path dataHome() const;   // $XDG_DATA_HOME or ~/.local/share

private:
    std::filesystem::path base(const char* variable, const char* fallback) const;

    Environment m_environment;
};
