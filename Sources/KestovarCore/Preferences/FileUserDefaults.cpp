/*
 * Keeps one preferences domain in memory and mirrors it to its JSON file. `open` reads the bytes
 * through `readFile` and puts each entry in the typed map, or in the raw map when `fromTaggedJson`
 * rejects it. `set` and `remove` change the maps under the mutex and call `writeLocked`, which
 * serialises both maps and replaces the file. A failed write leaves `m_pending` set, so the next
 * `set` or `synchronize` writes again even when nothing new changed.
 */
#include "KestovarCore/Preferences/FileUserDefaults.h"

#include "KestovarCore/FileDescriptor.h"
#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/SecretFile.h"
#include "KestovarCore/XdgPaths.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the domain to one name inside the folder: ".." or a slash would lead out of it, and a NUL
// would cut the C path short.
bool isPlainName(std::string_view domain) {
    return !domain.empty() && domain != "." && domain != ".." && domain.find('/') == std::string_view::npos &&
           domain.find('\0') == std::string_view::npos;
}

// The whole file; nothing (with `code` 0) when it does not exist.
Result<std::optional<std::string>> readFile(const std::filesystem::path& file) {
    // O_NONBLOCK: a FIFO put in the file's place must not hang the launch.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return std::optional<std::string>();
        }
        return ioError(file, errno, "open");
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return ioError(file, errno, "stat");
    }
    // Checked on the open descriptor, not the path, so the file measured is the one read; a
    // directory or device gets EINVAL, an oversized regular file EFBIG.
    if (!S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > FileUserDefaults::kMaxFileSize) {
        return ioError(file, S_ISREG(info.st_mode) ? EFBIG : EINVAL, "open");
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ioError(file, errno, "read");
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        // Checked again while reading, since the file can grow after fstat; reading stops once 16
        // MiB is passed instead of buffering all of it.
        if (bytes.size() > FileUserDefaults::kMaxFileSize) {
            return ioError(file, EFBIG, "read");
        }
    }
    return std::optional<std::string>(std::move(bytes));
}

} // namespace

std::filesystem::path FileUserDefaults::folder(const XdgPaths& paths) {
    return paths.configHome() / "kestovar";
}

Result<std::unique_ptr<FileUserDefaults>> FileUserDefaults::open(const std::filesystem::path& folder,
                                                                 std::string_view domain) {
    // Built before the name check so that even the refusal names the file it would have been.
    const std::filesystem::path file = folder / (std::string(domain) + ".json");
    if (!isPlainName(domain)) {
        return ioError(file, EINVAL, "open");
    }
    auto bytes = readFile(file);
    if (!bytes) {
        return bytes.error();
    }
    std::unique_ptr<FileUserDefaults> defaults(new FileUserDefaults(file));
    // A missing file gives an empty domain with nothing pending, so no file is created until the
    // first change.
    if (!bytes->has_value()) {
        return defaults;
    }
    const auto object = JsonAccess::parseObject(**bytes);
    if (!object) {
        return ioError(file, EBADMSG, "parse");
    }
    for (const auto& [key, tagged] : object->items()) {
        if (auto value = UserDefaultsValue::fromTaggedJson(tagged)) {
            defaults->m_values.emplace(key, std::move(*value));
        } else {
            // Kept verbatim so `writeLocked` can put it back, for example a real stored as null or
            // a type tag this build does not know.
            defaults->m_unreadable.emplace(key, tagged);
        }
    }
    return defaults;
}

std::unique_ptr<FileUserDefaults> FileUserDefaults::openSettingAside(const std::filesystem::path& folder,
                                                                     std::string_view domain) {
    auto opened = open(folder, domain);
    if (opened) {
        return std::move(opened).value();
    }
    const std::filesystem::path file = folder / (std::string(domain) + ".json");
    const std::filesystem::path aside = folder / (std::string(domain) + ".unreadable.json");
    ::rename(file.c_str(), aside.c_str());
    return std::unique_ptr<FileUserDefaults>(new FileUserDefaults(file));
}

std::optional<UserDefaultsValue> FileUserDefaults::value(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (auto found = m_values.find(key); found != m_values.end()) {
        return found->second;
    }
    return std::nullopt;
}

bool FileUserDefaults::contains(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key) || m_unreadable.contains(key);
}

void FileUserDefaults::set(std::string_view key, UserDefaultsValue value) {
    std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    // An equal value is skipped only when nothing is pending; with a failed write outstanding,
    // even a set that changes nothing retries the write.
    if (found != m_values.end() && found->second == value && !m_pending) {
        return;
    }
    if (found != m_values.end()) {
        found->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
    // A new typed value supersedes a raw unreadable entry of the same key, which would otherwise
    // be written back as well.
    if (auto unreadable = m_unreadable.find(key); unreadable != m_unreadable.end()) {
        m_unreadable.erase(unreadable);
    }
    m_pending = true;
    (void)writeLocked();
}

void FileUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(m_mutex);
    auto found = m_values.find(key);
    auto unreadable = m_unreadable.find(key);
    if (found == m_values.end() && unreadable == m_unreadable.end()) {
        return;
    }
    if (found != m_values.end()) {
        m_values.erase(found);
    }
    if (unreadable != m_unreadable.end()) {
        m_unreadable.erase(unreadable);
    }
    m_pending = true;
    (void)writeLocked();
}

Result<void> FileUserDefaults::synchronize() {
    std::lock_guard lock(m_mutex);
    if (!m_pending) {
        return {};
    }
    return writeLocked();
}

Result<void> FileUserDefaults::writeLocked() {
    nlohmann::json object = nlohmann::json::object();
    // nlohmann's default object keeps keys sorted, so the file comes out in key order whatever the
    // insertion order.
    for (const auto& [key, raw] : m_unreadable) {
        object[key] = raw;
    }
    for (const auto& [key, value] : m_values) {
        object[key] = value.toTaggedJson();
    }
    auto written = SecretFile::write(m_file, JsonAccess::serialize(object, 2) + "\n");
    // Pending is cleared only on success, leaving a failed write for `synchronize` to report and
    // try again.
    if (written) {
        m_pending = false;
    }
    return written;
}
