/*
 * Loads and serves one module's translated strings. table finds the bundle on first use, reads the
 * language folder's JSON file into plain and plural entries, and pairs them with ICU plural rules
 * for that language. The result is cached as one immutable Table per object, replaced whenever a
 * different language is asked for. The public lookups read the interface language once, fetch the
 * table, pick the text, and for format and plural run it through LocalizedFormat with the locale
 * of that same language.
 */
#include "KestovarCore/LocalizedTable.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/LocalizedFormat.h"
#include "KestovarCore/Localization.h"
#include "KestovarCore/ResourceBundle.h"

#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr const char* kTableFile = "Localizable.json";
// Our own resources; a bigger file is damaged and served as no table.
constexpr std::uintmax_t kMaximumTableBytes = 8 * 1024 * 1024;

struct Entry {
    std::string text;                         // plain entry
    std::map<std::string, std::string> forms; // plural entry, by plural category
    bool isPlural = false;
};

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::filesystem::path languageFolder(const std::filesystem::path& bundle, AppLanguage language) {
    const std::string id(identifier(language));
    // Tries the identifier as written, then lowercased, so "pt-BR" also finds "pt-br.lproj"; when
    // neither exists, the bundle root itself is searched.
    for (const std::string& name : {id + ".lproj", lowerAscii(id) + ".lproj"}) {
        std::error_code error;
        if (std::filesystem::is_directory(bundle / name, error)) {
            return bundle / name;
        }
    }
    return bundle;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaximumTableBytes || error) {
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << stream.rdbuf();
    return std::move(content).str();
}

std::map<std::string, Entry, std::less<>> loadEntries(const std::filesystem::path& folder) {
    std::map<std::string, Entry, std::less<>> entries;
    const auto text = readSmallFile(folder / kTableFile);
    const auto json = text ? JsonAccess::parseObject(*text) : std::nullopt;
    if (!json) {
        return entries;
    }
    // Members that are neither strings nor objects are skipped; inside a plural object, non-string
    // forms are skipped too, so a plural entry can end up with no forms.
    for (const auto& [key, value] : json->items()) {
        if (value.is_string()) {
            entries[key] = Entry{value.get<std::string>(), {}, false};
        } else if (value.is_object()) {
            Entry entry{{}, {}, true};
            for (const auto& [category, form] : value.items()) {
                if (form.is_string()) {
                    entry.forms[category] = form.get<std::string>();
                }
            }
            entries[key] = std::move(entry);
        }
    }
    return entries;
}

} // namespace

struct LocalizedTable::Table {
    AppLanguage language;
    std::map<std::string, Entry, std::less<>> entries;
    // ICU may return nothing for the language; then every plural lookup uses "other".
    std::unique_ptr<icu::PluralRules> rules; // null when ICU has none

    // Fallback order: missing key gives the key; a plain entry gives its text; a plural entry
    // gives the count's category, then "other", then the key. Without a count or rules the
    // category is "other". In English a count of 1 selects "one".
    std::string text(std::string_view key, std::optional<std::int64_t> count) const {
        const auto it = entries.find(key);
        if (it == entries.end()) {
            return std::string(key);
        }
        const Entry& entry = it->second;
        if (!entry.isPlural) {
            return entry.text;
        }
        std::string category = "other";
        if (count && rules) {
            category.clear();
            rules->select(static_cast<double>(*count)).toUTF8String(category);
        }
        if (auto form = entry.forms.find(category); form != entry.forms.end()) {
            return form->second;
        }
        if (auto other = entry.forms.find("other"); other != entry.forms.end()) {
            return other->second;
        }
        return std::string(key);
    }
};

LocalizedTable::LocalizedTable(std::filesystem::path bundle) : m_bundle(std::move(bundle)) {}

LocalizedTable::~LocalizedTable() = default;

// Only one language is cached: switching from English to German and back reloads both. Callers
// hold their own shared_ptr, so a table replaced meanwhile stays valid for them. The file is read
// while m_mutex is held, so concurrent callers wait for that load.
std::shared_ptr<const LocalizedTable::Table> LocalizedTable::table(AppLanguage language) const {
    std::lock_guard lock(m_mutex);
    if (m_cached && m_cached->language == language) {
        return m_cached;
    }
    if (!m_bundle) {
        // A null bundle name is passed as an empty name.
        m_bundle = ResourceBundle::locate(m_bundleName ? m_bundleName : "");
    }
    auto table = std::make_shared<Table>();
    table->language = language;
    table->entries = loadEntries(languageFolder(*m_bundle, language));
    UErrorCode status = U_ZERO_ERROR;
    // A failure here leaves rules null; a failure inside forLanguageTag also skips
    // forLanguageTag's result entirely.
    const auto pluralLocale = icu::Locale::forLanguageTag(std::string(identifier(language)), status);
    if (U_SUCCESS(status)) {
        table->rules.reset(icu::PluralRules::forLocale(pluralLocale, status));
        if (U_FAILURE(status)) {
            table->rules.reset();
        }
    }
    m_cached = std::move(table);
    return m_cached;
}

std::string LocalizedTable::operator()(std::string_view key) const {
    return table(Localization::language())->text(key, std::nullopt);
}

std::string LocalizedTable::formatArguments(std::string_view key,
                                            const std::vector<FormatArgument>& arguments) const {
    // Language is read once and used for both lookup and locale, so a concurrent switch cannot mix
    // one language's text with another's separators.
    const AppLanguage language = Localization::language();
    const std::string text = table(language)->text(key, std::nullopt);
    return LocalizedFormat::format(text, arguments, Localization::locale(language));
}

std::string LocalizedTable::plural(std::string_view key, std::int64_t count) const {
    const AppLanguage language = Localization::language();
    const std::string text = table(language)->text(key, count);
    const FormatArgument argument(count);
    // The count is the only argument, so the chosen form prints it with a directive such as "%lld"
    // or "%1$d".
    return LocalizedFormat::format(text, {&argument, 1}, Localization::locale(language));
}
