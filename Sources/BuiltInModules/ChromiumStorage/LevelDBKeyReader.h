#pragma once

#include "BuiltInModules/ChromiumStorage/LevelDB.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Finds the newest version of one fixed key across a LevelDB folder that
// another application owns and keeps writing. It takes no lock, writes
// nothing and reads neither the manifest nor CURRENT: every data file that is
// present counts. Table results are remembered per file and modification
// time, since tables never change once written; logs are read every time.
//
// A plain value without a lock: its owner hands it to one background job at a
// time and keeps the updated value for the next read.
class LevelDBKeyReader {
public:
    using FileTime = std::filesystem::file_time_type;
    // Full path of a data file to its content modification time.
    using Listing = std::map<std::string, FileTime>;
    // The file's whole content, or nothing when it cannot be read.
    using Open = std::function<std::optional<Bytes>(const std::string& path)>;

    struct Table {
        FileTime modified;
        std::optional<LevelDB::Entry> entry; // absent when the table lacks the key

        bool operator==(const Table&) const = default;
    };

    // Data files larger than this count as unreadable.
    static constexpr std::int64_t kMaxFileSize = 64 * 1024 * 1024;

    explicit LevelDBKeyReader(Bytes key) : m_key(std::move(key)) {}

    // The folder's regular, non-hidden "log", "ldb" and "sst" files, or
    // nothing when the folder cannot be listed. A missing time reads as
    // FileTime::min().
    static std::optional<Listing> dataFiles(const std::filesystem::path& folder);

    // Reads a data file whole, refusing anything but a regular file (no
    // symlink, FIFO or device) and anything over kMaxFileSize.
    static std::optional<Bytes> readDataFile(const std::string& path);
    // The same with any bound.
    static std::optional<Bytes> readBounded(const std::string& path, std::int64_t maxSize);

    // The key's verdict over the listed files, or nothing when the reading is
    // inconclusive because a file could not be read or a table did not parse.
    // Every file is still visited, so the memo stays as full as it can.
    std::optional<LevelDB::Outcome> read(const Listing& listing, const Open& open);

    const Bytes& key() const { return m_key; }
    const std::map<std::string, Table>& tables() const { return m_tables; }

private:
    Bytes m_key;
    std::map<std::string, Table> m_tables;
};
