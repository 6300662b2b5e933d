#pragma once

#include "KestovarCore/Preferences/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

class XdgPaths;

// A user-defaults domain kept as one JSON file "<folder>/<domain>.json": an
// object from key to tagged value (see `UserDefaultsValue`), rewritten whole
// and atomically with mode 0600 in a 0700 folder on every change. Entries
// this build cannot read are kept as they are and written back unchanged.
class FileUserDefaults final : public UserDefaults {
public:
    static constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;
    // The program's own domain.
    static constexpr std::string_view kStandardDomain = "kestovar";

    // $XDG_CONFIG_HOME/kestovar
    static std::filesystem::path folder(const XdgPaths& paths);

    // A missing file is an empty domain. Fails for a domain that is not a
    // plain file name, and for a file that cannot be read, is not a regular
    // file, is larger than kMaxFileSize or is not a JSON object.
    static Result<std::unique_ptr<FileUserDefaults>> open(const std::filesystem::path& folder,
                                                          std::string_view domain);
    // `open`, but a file that cannot be opened is renamed aside to
    // "<domain>.unreadable.json" (replacing an older one) and the domain starts
    // empty, so the first write never destroys what the user had.
    static std::unique_ptr<FileUserDefaults> openSettingAside(const std::filesystem::path& folder,
                                                              std::string_view domain);

    const std::filesystem::path& file() const { return m_file; }

    std::optional<UserDefaultsValue> value(std::string_view key) const override;
    void set(std::string_view key, UserDefaultsValue value) override;
    void remove(std::string_view key) override;
    Result<void> synchronize() override;
    bool contains(std::string_view key) const override;

private:
    explicit FileUserDefaults(std::filesystem::path file) : m_file(std::move(file)) {}
    Result<void> writeLocked(); // needs m_mutex held

    const std::filesystem::path m_file;
    // Held across each write, so the files land in the order of the changes.
    mutable std::mutex m_mutex;
    std::map<std::string, UserDefaultsValue, std::less<>> m_values;  // guarded by m_mutex
    std::map<std::string, nlohmann::json, std::less<>> m_unreadable; // guarded by m_mutex
    bool m_pending = false;                                          // guarded by m_mutex
};
