/*
 * Maps locale identifiers to the supported interface languages by testing each locale's language
 * code against the start of each language's identifier, taking the languages in their declared
 * order.
 */
#include "KestovarCore/AppLanguage.h"

#include <unicode/locid.h>

namespace {

// Example: "pt" matches portuguese because "pt-BR" starts with it; "p" is rejected here, and so is
// the empty code of an identifier that has no language.
std::optional<AppLanguage> matchingCode(std::string_view code) {
    // A one-letter code would be a prefix of more than it means.
    if (code.size() < 2) {
        return std::nullopt;
    }
    for (AppLanguage language : allCases<AppLanguage>()) {
        if (identifier(language).starts_with(code)) {
            return language;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<AppLanguage> preferredAppLanguage(const std::vector<std::string>& identifiers) {
    for (const std::string& id : identifiers) {
        // An identifier ICU cannot parse gives a bogus locale and is skipped rather than ending
        // the search.
        if (auto language = matchingAppLanguage(icu::Locale(id.c_str()))) {
            return language;
        }
    }
    return std::nullopt;
}

std::optional<AppLanguage> matchingAppLanguage(const icu::Locale& locale) {
    if (locale.isBogus()) {
        return std::nullopt;
    }
    return matchingCode(locale.getLanguage());
}

AppLanguage resolvedAppLanguage(std::optional<AppLanguage> chosen,
                                const std::vector<std::string>& preferred) {
    if (chosen) {
        return *chosen;
    }
    return preferredAppLanguage(preferred).value_or(AppLanguage::english);
}
