#pragma once

#include "KestovarCore/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class XdgPaths;

// The token and endpoint files in `~/.kestovar` through which the hook
// commands find and prove themselves to the hook listener.
class HookFiles {
public:
    using TokenGenerator = std::function<std::string()>;

    // `folder` is the hook folder itself (`~/.kestovar` in the app).
    explicit HookFiles(std::filesystem::path folder, TokenGenerator generateToken = &HookFiles::randomToken);
    static HookFiles inHome(const XdgPaths& paths);

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path tokenFile() const { return m_folder / "hook-token"; }
    std::filesystem::path endpointFile() const { return m_folder / "hook-endpoint"; }

    // The stored token, trimmed; when there is none (missing, unreadable,
    // blank, or a symlink) a new one is written with mode 0600. A token that
    // cannot be stored is still used for this run. An existing token file
    // readable by others is tightened to the owner.
    std::string loadOrCreateToken() const;

    // Writes "http://127.0.0.1:<port>/event" atomically, replacing whatever
    // was there. When that fails the old file is removed, so hook commands
    // stop posting the token to a port this run does not own.
    Result<void> publishEndpoint(std::uint16_t port) const;
    // Deletes the endpoint file; a missing file is fine.
    void withdrawEndpoint() const;

    // A random UUID in upper-case hexadecimal, 36 characters.
    static std::string randomToken();

private:
    std::filesystem::path m_folder;
    TokenGenerator m_generateToken;
};

namespace HookToken {
// Trims ASCII whitespace and line ends, as the token file is read.
std::string_view trimmed(std::string_view text);
// Whether `presented` is the listener's `token`, in time that does not depend
// on where they differ. An empty token never matches.
bool matches(std::string_view token, const std::optional<std::string>& presented);
} // namespace HookToken
