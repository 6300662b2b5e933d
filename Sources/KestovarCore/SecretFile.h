#pragma once

#include "KestovarCore/Result.h"

#include <filesystem>
#include <string_view>

// Files holding secrets (tokens, pairing records): mode 0600 inside 0700
// folders from the first byte written, never readable by others in between.
namespace SecretFile {

// Creates `folder` and its missing parents with mode 0700; an existing
// `folder` with any other mode is set to 0700. Existing parents are left alone.
Result<void> ensureFolder(const std::filesystem::path& folder);

// Writes `bytes` atomically to `file` with mode 0600, after ensureFolder() of
// its folder. A symlink at `file` is replaced by the file, never followed, so
// a secret cannot be steered elsewhere.
Result<void> write(const std::filesystem::path& file, std::string_view bytes);

// Takes group and other access away from an existing regular file; a missing
// file or a symlink is left as it is.
Result<void> tighten(const std::filesystem::path& file);

} // namespace SecretFile
