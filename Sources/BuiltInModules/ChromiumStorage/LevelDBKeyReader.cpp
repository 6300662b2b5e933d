/*
 * Lists a LevelDB folder's data files, reads files under a size bound, and combines lookups of one
 * key across those files into one verdict. dataFiles produces the Listing that read consumes, and
 * read fetches each file's content through the caller's Open function, which readDataFile can
 * serve. Logs go through LevelDBLog on every call. Table results are cached in m_tables by path
 * and modification time, and the cache is rebuilt on each read so that files no longer listed drop
 * out. A file that cannot be read, or a table that fails to parse, makes the whole verdict absent.
 */
#include "BuiltInModules/ChromiumStorage/LevelDBKeyReader.h"

#include "BuiltInModules/ChromiumStorage/LevelDBLog.h"
#include "BuiltInModules/ChromiumStorage/LevelDBTable.h"
#include "KestovarCore/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Names that start with a dot are refused before the extension is checked, so "000005.ldb" passes
// but ".x.ldb" does not.
bool isDataFileName(const std::string& name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension == ".log" || extension == ".ldb" || extension == ".sst";
}

// The bound holds whatever open function the caller hands in.
bool readable(const std::optional<Bytes>& content) {
    return content && content->size() <= static_cast<std::size_t>(LevelDBKeyReader::kMaxFileSize);
}
} // namespace

std::optional<LevelDBKeyReader::Listing> LevelDBKeyReader::dataFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    Listing listing;
    // Any iteration error discards the whole listing rather than returning a partial one, because
    // every listed file counts toward the verdict.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            return std::nullopt;
        }
        const fs::directory_entry& entry = *it;
        if (!isDataFileName(entry.path().filename().string())) {
            continue;
        }
        // symlink_status: a link is not a regular file, whatever it points at.
        std::error_code statusError;
        const fs::file_status status = entry.symlink_status(statusError);
        if (statusError || !fs::is_regular_file(status)) {
            continue;
        }
        std::error_code timeError;
        FileTime modified = entry.last_write_time(timeError);
        // A file whose time cannot be read is still listed, under FileTime::min(). A table cached
        // under that time is reused only while its time keeps failing to read.
        listing[entry.path().string()] = timeError ? FileTime::min() : modified;
    }
    // An error set by the last increment goes unseen inside the loop once the iterator equals the
    // end, so it is checked again here.
    if (error) {
        return std::nullopt;
    }
    return listing;
}

std::optional<Bytes> LevelDBKeyReader::readDataFile(const std::string& path) {
    return readBounded(path, kMaxFileSize);
}

std::optional<Bytes> LevelDBKeyReader::readBounded(const std::string& path, std::int64_t maxSize) {
    // O_NONBLOCK so that a FIFO swapped in after listing cannot hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // fstat inspects the descriptor actually opened, not whatever the path names later. A size
    // over the bound fails before any allocation.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSize) {
        return std::nullopt;
    }
    // The owner may append while we read: read to the end, but never past the bound.
    Bytes content(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer grows by 64 KiB, up to maxSize + 1 bytes, and filling that extra byte
        // proves the file grew past the bound. For example, with maxSize 100 and a stat size of
        // 100, the buffer becomes 101 bytes; if a read then fills it, the next pass returns
        // nothing.
        if (filled == content.size()) {
            if (content.size() > static_cast<std::size_t>(maxSize)) {
                return std::nullopt;
            }
            content.resize(
                std::min<std::size_t>(content.size() + 64 * 1024, static_cast<std::size_t>(maxSize) + 1));
        }
        const ssize_t count = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    // Trims the unfilled tail left when the file shrank after fstat or the growth step overshot.
    content.resize(filled);
    return content;
}

std::optional<LevelDB::Outcome> LevelDBKeyReader::read(const Listing& listing, const Open& open) {
    // memo holds only tables listed in this call and replaces m_tables at the end, so cache
    // entries for files that disappeared are dropped.
    std::map<std::string, Table> memo;
    std::vector<LevelDB::Entry> candidates;
    bool complete = true;

    // The map visits paths in plain string order, which settles ties between
    // equal sequences in favour of the path that sorts first.
    for (const auto& [path, modified] : listing) {
        // Logs are never cached, since their owner appends to them. A log without the key adds no
        // candidate.
        if (endsWith(path, ".log")) {
            auto content = open(path);
            if (!readable(content)) {
                complete = false;
                continue;
            }
            if (auto entry = LevelDBLog::newest(m_key, *content)) {
                candidates.push_back(std::move(*entry));
            }
            continue;
        }

        // A cached table is reused only when its modification time is unchanged. One cached
        // without the key is still carried into memo but adds no candidate.
        if (auto known = m_tables.find(path); known != m_tables.end() && known->second.modified == modified) {
            memo.emplace(path, known->second);
            if (known->second.entry) {
                candidates.push_back(*known->second.entry);
            }
            continue;
        }
        auto content = open(path);
        if (!readable(content)) {
            complete = false;
            continue;
        }
        auto result = LevelDBTable::newest(m_key, *content);
        // A file without a table footer or magic is skipped and leaves the verdict intact. Any
        // other failure, including one from byte reading or Snappy, makes the verdict
        // inconclusive. Failed files are not cached, so they are parsed again next time.
        if (!result) {
            const auto* failure = std::get_if<LevelDB::Failure>(&result.error());
            if (failure == nullptr || failure->kind != LevelDB::Failure::Kind::notATable) {
                complete = false;
            }
            continue;
        }
        memo.emplace(path, Table{modified, *result});
        if (*result) {
            candidates.push_back(**result);
        }
    }

    // The cache is stored even when the verdict is inconclusive, so tables that did parse are not
    // read again on the next call.
    m_tables = std::move(memo);
    if (!complete) {
        return std::nullopt;
    }
    return LevelDB::outcome(candidates);
}
