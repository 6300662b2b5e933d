/*
 * Turns the login-item switch into an XDG autostart desktop file: enabling writes an entry whose
 * Exec line runs the stored executable, and disabling deletes the file.
 */
#include "KestovarCore/Preferences/XdgAutostartLoginItem.h"

#include "KestovarCore/AtomicFile.h"
#include "KestovarCore/XdgPaths.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace {

constexpr mode_t kEntryMode = 0644;

// One argument of the Exec key: always quoted, with the characters that are
// special inside quotes escaped, then "\" doubled again as every string value
// of a desktop file requires, and "%" doubled so it is not a field code.
std::optional<std::string> execArgument(const std::string& argument) {
    // Two escaping passes: `/opt/a b/k$` becomes `"/opt/a b/k\$"` after quoting, then `"/opt/a
    // b/k\\$"` once each backslash is doubled.
    std::string quoted = "\"";
    for (const char c : argument) {
        // Control characters, newline included, cannot be expressed in one Exec line, so the whole
        // path is refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') {
            value += "\\\\";
        } else if (c == '%') {
            value += "%%";
        } else {
            value += c;
        }
    }
    return value;
}

} // namespace

std::filesystem::path XdgAutostartLoginItem::defaultFile(const XdgPaths& paths) {
    return paths.configHome() / "autostart" / "kestovar.desktop";
}

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path desktopFile,
                                             std::filesystem::path executable)
    : m_file(std::move(desktopFile)), m_executable(std::move(executable)) {}

std::optional<std::string> XdgAutostartLoginItem::desktopEntry(const std::filesystem::path& executable) {
    const auto exec = execArgument(executable.string());
    // An empty path would still quote to `""`, so it is checked separately.
    if (!exec || executable.empty()) {
        return std::nullopt;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestovar\n"
           "Exec=" +
           *exec +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Result<void> XdgAutostartLoginItem::apply(bool enabled) {
    if (!enabled) {
        // A missing file already means disabled, so disabling twice succeeds.
        if (::unlink(m_file.c_str()) != 0 && errno != ENOENT) {
            return ioError(m_file, errno, "unlink");
        }
        return {};
    }
    const auto entry = desktopEntry(m_executable);
    if (!entry) {
        // A refused path is reported as EINVAL before any folder is created.
        return ioError(m_file, EINVAL, "write");
    }
    std::error_code error;
    // The autostart folder may not exist yet, and it must be there before the atomic write.
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (error) {
        return ioError(m_file.parent_path(), error.value(), "mkdir");
    }
    return AtomicFile::write(m_file, *entry, {.mode = kEntryMode});
}
