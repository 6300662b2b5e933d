/*
 * Keeps secrets owner-only: write builds the folder chain through ensureFolder, then writes
 * through AtomicFile with mode 0600 and symlinks not followed; tighten strips group and other bits
 * from files already on disk.
 */
#include "KestovarCore/SecretFile.h"

#include "KestovarCore/AtomicFile.h"

#include <cerrno>

#include <sys/stat.h>

namespace SecretFile {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

} // namespace

Result<void> ensureFolder(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    // Creates one component at a time, so for a/b/c it tries a, a/b, then a/b/c; EEXIST is
    // tolerated and those folders keep their modes.
    for (const auto& part : folder) {
        prefix /= part;
        if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) {
            return ioError(prefix, errno, "mkdir");
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return ioError(folder, errno, "stat");
    }
    // mkdir also reports EEXIST for a plain file, which only this check catches.
    if (!S_ISDIR(info.st_mode)) {
        return ioError(folder, ENOTDIR, "mkdir");
    }
    // Also undoes a umask that took owner bits away from a folder just made.
    if ((info.st_mode & 07777) != kFolderMode && ::chmod(folder.c_str(), kFolderMode) != 0) {
        return ioError(folder, errno, "chmod");
    }
    return {};
}

Result<void> write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        if (auto made = ensureFolder(folder); !made) {
            return made;
        }
    }
    return AtomicFile::write(file, bytes, {.mode = kFileMode, .followSymlinks = false});
}

Result<void> tighten(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        return errno == ENOENT ? Result<void>() : Result<void>(ioError(file, errno, "stat"));
    }
    if (!S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) {
        return {};
    }
    // Keeps only the owner bits, so 0644 becomes 0600.
    if (::chmod(file.c_str(), info.st_mode & 0700) != 0) {
        return ioError(file, errno, "chmod");
    }
    return {};
}

} // namespace SecretFile
