#pragma once

#include "KestovarCore/Result.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

// Whole-file writes that readers never see half done: the bytes go to a new
// temporary file in the same folder (created exclusively), are synced, and
// the temporary file is renamed over the target.
namespace AtomicFile {

struct Options {
    // The new file's mode. When absent, an existing file keeps its mode (and,
    // where permitted, its owner) and a new file gets 0666 less the umask.
    std::optional<mode_t> mode = std::nullopt;
    // When the path is a symlink (or a chain of them), write the file it points
    // to and keep the link; otherwise the link itself is replaced.
    bool followSymlinks = true;
};

// The folder must exist. An existing target that is not a regular file
// (a folder, FIFO, device or socket) is refused with EISDIR or EINVAL.
Result<void> write(const std::filesystem::path& path, std::string_view bytes, const Options& options = {});

// The file a write through `path` replaces: `path` with the symlinks at its
// last component followed (up to 40 of them; ELOOP beyond).
Result<std::filesystem::path> resolveTarget(const std::filesystem::path& path);

} // namespace AtomicFile
