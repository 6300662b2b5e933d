#pragma once

#include "KestovarCore/AppLanguage.h"
#include "KestovarCore/FormatArgument.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One code module's string table: an English phrase is the key, and the text
// of the current interface language comes from "<identifier>.lproj/
// Localizable.json" in the module's bundle. That file is one JSON object whose
// members are plain texts or, for plurals, objects keyed by ICU plural
// category ("zero", "one", "two", "few", "many", "other"). A missing key
// gives the key itself. Callable from any thread.
class LocalizedTable {
public:
    // Over the bundle "<bundleName>.bundle", located on first use; constant
    // initialisation, so a module's global table is usable at any time.
    explicit constexpr LocalizedTable(const char* bundleName) noexcept : m_bundleName(bundleName) {}
    // Over the given bundle folder.
    explicit LocalizedTable(std::filesystem::path bundle);
    ~LocalizedTable();

    LocalizedTable(const LocalizedTable&) = delete;
    LocalizedTable& operator=(const LocalizedTable&) = delete;

    std::string operator()(std::string_view key) const;

    // The looked-up text used as a printf-style format (see LocalizedFormat),
    // formatted with `Localization::locale()`.
    template <typename... Args>
    std::string format(std::string_view key, const Args&... arguments) const {
        return formatArguments(key, {FormatArgument(arguments)...});
    }
    std::string formatArguments(std::string_view key, const std::vector<FormatArgument>& arguments) const;

    // The plural form chosen for `count` by the current language's plural
    // rules, formatted with the count as its one argument.
    std::string plural(std::string_view key, std::int64_t count) const;

private:
    struct Table;

    std::shared_ptr<const Table> table(AppLanguage language) const;

    const char* m_bundleName = nullptr;
    mutable std::mutex m_mutex;
    mutable std::optional<std::filesystem::path> m_bundle; // guarded by m_mutex
    mutable std::shared_ptr<const Table> m_cached;         // guarded by m_mutex
};
