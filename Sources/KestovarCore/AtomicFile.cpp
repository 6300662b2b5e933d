/*
 * Replaces a file in one step. The path is optionally resolved through its symlinks, and the bytes
 * go to an exclusively created hidden temporary in the target's folder. That file gets the
 * requested mode, or the old file's mode and owner, and is then synced, closed and renamed over
 * the target; the folder is synced last. Once the temporary exists, any failure removes it and
 * reports the failing step's errno against the caller's path.
 */
#include "KestovarCore/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

constexpr int kMaxSymlinkHops = 40;
constexpr int kMaxNameAttempts = 100;

// Sixteen hex digits for the temporary's name. When the kernel has no random bytes ready, the
// clock, the process id and a process-wide counter are mixed instead; a name clash is still caught
// by O_EXCL and retried.
std::string randomSuffix() {
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        static std::atomic<std::uint64_t> counter{0};
        value = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<std::uint64_t>(getpid()) << 32) ^ ++counter;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// write may store fewer bytes than asked or be interrupted, so the loop resends only what remains.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable; a failure here loses nothing.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// A missing path or a non-link ends the walk, so a dangling link resolves to the file it would
// create. A relative target is joined to the link's folder: /a/b pointing to c gives /a/c. Errors
// name the caller's path, not the current hop.
Result<std::filesystem::path> resolveTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return current;
            }
            return ioError(path, errno, "stat");
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        // When lstat reports no size for the link, 255 bytes are tried. The extra byte detects
        // truncation: a read that fills the whole buffer means the text did not fit.
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return ioError(path, errno, "readlink");
        }
        if (static_cast<std::size_t>(length) >= buffer.size()) {
            continue; // the link changed under us; read it again
        }
        std::filesystem::path target(std::string(buffer.data(), static_cast<std::size_t>(length)));
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return ioError(path, ELOOP, "readlink");
}

Result<void> write(const std::filesystem::path& path, std::string_view bytes, const Options& options) {
    std::filesystem::path target = path;
    if (options.followSymlinks) {
        auto resolved = resolveTarget(path);
        if (!resolved) {
            return resolved.error();
        }
        target = *resolved;
    }

    struct stat existing {};
    bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        return ioError(path, errno, "stat");
    }
    // Only a regular file may be overwritten, or a symlink that is being replaced because links
    // are not followed; a folder gives EISDIR and a FIFO gives EINVAL.
    if (exists && !S_ISREG(existing.st_mode) && !(S_ISLNK(existing.st_mode) && !options.followSymlinks)) {
        return ioError(path, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL, "write");
    }
    bool keepExisting = exists && S_ISREG(existing.st_mode) && !options.mode;

    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::filesystem::path temporary;
    int fd = -1;
    // A mode chosen for us is set with fchmod below; until then only the owner
    // can read the file. A fresh file without a mode follows the umask.
    mode_t createMode = options.mode || keepExisting ? 0600 : 0666;
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
        temporary = folder / ("." + target.filename().string() + ".tmp-" + randomSuffix());
        // O_EXCL ensures the temporary is new and O_NOFOLLOW ensures no link sits at its name;
        // EEXIST only means another name is tried.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (fd < 0 && errno != EEXIST) {
            return ioError(path, errno, "create");
        }
    }
    if (fd < 0) {
        return ioError(path, EEXIST, "create");
    }

    // errno is read first because close and unlink may change it.
    auto fail = [&](const char* operation) -> Result<void> {
        int code = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return ioError(path, code, operation);
    };

    if (options.mode && ::fchmod(fd, *options.mode) != 0) {
        return fail("chmod");
    }
    if (keepExisting) {
        // Keeps the owner when root edits someone's file; anyone else cannot
        // give a file away, and the new file then stays theirs.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            [[maybe_unused]] int ignored = ::fchown(fd, existing.st_uid, existing.st_gid);
        }
        if (::fchmod(fd, existing.st_mode & 07777) != 0) {
            return fail("chmod");
        }
    }
    if (!writeAll(fd, bytes)) {
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        return fail("fsync");
    }
    int closed = ::close(fd);
    // Cleared before the check so that fail does not close the descriptor a second time.
    fd = -1;
    if (closed != 0) {
        return fail("close");
    }
    // Both names are in one folder, so the rename replaces the target atomically: readers see
    // either the old file or the new one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail("rename");
    }
    syncFolder(folder);
    return {};
}

} // namespace AtomicFile
