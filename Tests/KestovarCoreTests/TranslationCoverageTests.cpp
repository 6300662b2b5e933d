// Every phrase that the code looks up through a module's table must have its
// Spanish and Brazilian Portuguese text, and plural phrases their forms in
// all three languages. Call sites are found by their fixed shape:
// `<Module>::t("…")`, `<Module>::t.format("…", …)` or `<Module>::t.plural("…", …)`,
// whose table is the bundle "Kestovar_<Module>.bundle" somewhere under Sources/.
#include "KestovarCore/JsonAccess.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// KESTOVAR_SOURCE_DIR must be defined by the build; both the call scan and the bundle lookup start
// from its Sources folder.
const fs::path kSources = fs::path(KESTOVAR_SOURCE_DIR) / "Sources";

// One phrase use: the module's name, the phrase key, whether it came from t.plural, and
// "relative/path:line" for messages.
struct CallSite {
    std::string module;
    std::string key;
    bool plural = false;
    std::string where;
};

std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return std::move(text).str();
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads the string literal at `i` (after white space), unescaping the simple
// escapes; nothing when the argument is not one literal.
std::optional<std::string> literalAt(const std::string& text, std::size_t i) {
    // Skips white space after the opening parenthesis.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    // A first argument that is a variable or any other expression gives nothing, which the scan
    // reports as a problem.
    if (i >= text.size() || text[i] != '"') {
        return std::nullopt;
    }
    std::string value;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char e = text[++i];
            value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            value += text[i];
        }
    }
    return value;
}

std::vector<CallSite> scanCallSites(std::vector<std::string>& problems) {
    std::vector<CallSite> sites;
    // Walks every file under Sources, but only .cpp and .h files are read.
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        const std::string text = readFile(entry.path());
        // After "::t" comes "(" in one marker and "." in the others, so no call matches two
        // markers and none is counted twice.
        for (const std::string marker : {"::t(", "::t.format(", "::t.plural("}) {
            for (std::size_t at = text.find(marker); at != std::string::npos;
                 at = text.find(marker, at + 1)) {
                std::size_t begin = at;
                // Walks back over identifier characters to find the module name: in "Core::t("
                // this gives "Core", and in "A::Core::t(" also just "Core".
                while (begin > 0 && isIdentifierChar(text[begin - 1])) {
                    --begin;
                }
                const std::string module = text.substr(begin, at - begin);
                // The line number is one plus the number of newlines before the match.
                const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
                const std::string where =
                    fs::relative(entry.path(), kSources).string() + ":" + std::to_string(line);
                auto key = literalAt(text, at + marker.size());
                // An empty module means the marker did not follow an identifier; such problems are
                // collected with the rest instead of stopping the scan.
                if (module.empty() || !key) {
                    problems.push_back(where + ": the phrase must be one string literal after <Module>::t");
                    continue;
                }
                sites.push_back({module, *key, marker == "::t.plural(", where});
            }
        }
    }
    return sites;
}

// Walks the whole Sources tree on every call and returns the first folder with exactly this name.
std::optional<fs::path> bundleOf(const std::string& module) {
    const std::string name = "Kestovar_" + module + ".bundle";
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        if (entry.is_directory() && entry.path().filename() == name) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Asks ICU which plural categories the language uses; if the locale or its rules fail, the set is
// empty and no plural forms are checked for that language.
std::set<std::string> pluralCategories(const std::string& languageTag) {
    std::set<std::string> categories;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale::forLanguageTag(languageTag, status), status));
    if (U_FAILURE(status)) {
        return categories;
    }
    std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
    // snext returns null when the keywords run out.
    while (const icu::UnicodeString* keyword = keywords->snext(status)) {
        std::string category;
        keyword->toUTF8String(category);
        categories.insert(category);
    }
    return categories;
}

TEST(TranslationCoverageTests, EveryPhraseInTheCodeIsTranslated) {
    std::vector<std::string> problems;
    const auto sites = scanCallSites(problems);
    // An empty list would mean the scan found nothing at all, so the checks below would pass
    // vacuously.
    EXPECT_FALSE(sites.empty());

    std::map<fs::path, nlohmann::json> tables;
    // Each table file is parsed once and cached by path; a missing or unparsable file becomes an
    // empty object, so its phrases are reported as missing rather than stopping the test.
    auto tableOf = [&](const fs::path& bundle, const std::string& language) -> const nlohmann::json& {
        const fs::path file = bundle / (language + ".lproj") / "Localizable.json";
        if (!tables.contains(file)) {
            tables[file] = JsonAccess::parseObject(readFile(file)).value_or(nlohmann::json::object());
        }
        return tables[file];
    };

    for (const CallSite& site : sites) {
        const auto bundle = bundleOf(site.module);
        if (!bundle) {
            problems.push_back(site.where + ": no bundle Kestovar_" + site.module + ".bundle under Sources/");
            continue;
        }
        // Plain phrases are checked for es and pt-BR; plural phrases are checked for en as well.
        const std::vector<std::string> languages = site.plural ? std::vector<std::string>{"en", "es", "pt-BR"}
                                                               : std::vector<std::string>{"es", "pt-BR"};
        for (const std::string& language : languages) {
            const nlohmann::json& table = tableOf(*bundle, language);
            const auto it = table.find(site.key);
            const std::string missing = site.where + ": \"" + site.key + "\" has no " + language;
            if (it == table.end()) {
                problems.push_back(missing + " text");
            } else if (site.plural) {
                for (const std::string& category : pluralCategories(language)) {
                    // Large-number forms fall back to "other".
                    if (category != "many" && !(it->is_object() && it->contains(category))) {
                        problems.push_back(missing + " plural form \"" + category + "\"");
                    }
                }
            } else if (!it->is_string()) {
                problems.push_back(missing + " text (entry is not a string)");
            }
        }
    }
    // Reporting each problem as its own failure lists every gap in one run.
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

} // namespace
