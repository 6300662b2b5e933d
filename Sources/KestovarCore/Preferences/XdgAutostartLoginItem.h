#pragma once

#include "KestovarCore/Preferences/LoginItem.h"

#include <filesystem>
#include <string>

class XdgPaths;

// The XDG autostart entry "$XDG_CONFIG_HOME/autostart/kestovar.desktop":
// written to register, removed to unregister.
class XdgAutostartLoginItem final : public LoginItem {
public:
    static std::filesystem::path defaultFile(const XdgPaths& paths);

    // `executable`: the absolute path the session starts at login.
    XdgAutostartLoginItem(std::filesystem::path desktopFile, std::filesystem::path executable);

    // Removing an entry that is not there succeeds. A path with a line break or
    // a control character is refused (EINVAL) rather than written.
    Result<void> apply(bool enabled) override;

    // The entry's text for `executable`, quoted as desktop files require.
    static std::optional<std::string> desktopEntry(const std::filesystem::path& executable);

private:
    std::filesystem::path m_file;
    std::filesystem::path m_executable;
};
