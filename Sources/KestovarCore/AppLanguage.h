#pragma once

#include "KestovarCore/RawEnum.h"

#include <unicode/uversion.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

// The interface languages. The settings document stores the raw text; the
// identifier names the localisation folder and the locale's language and is
// never stored.
enum class AppLanguage { english, spanish, portuguese };

template <>
struct RawCases<AppLanguage> {
    static constexpr std::array kCases{
        std::pair{AppLanguage::english, std::string_view{"english"}},
        std::pair{AppLanguage::spanish, std::string_view{"spanish"}},
        std::pair{AppLanguage::portuguese, std::string_view{"portuguese"}},
    };
};

constexpr std::string_view identifier(AppLanguage language) {
    switch (language) {
    case AppLanguage::english:
        return "en";
    case AppLanguage::spanish:
        return "es";
    case AppLanguage::portuguese:
        return "pt-BR";
    }
    return "en";
}

// Always in the language itself, never translated.
constexpr std::string_view displayName(AppLanguage language) {
    switch (language) {
    case AppLanguage::english:
        return "English";
    case AppLanguage::spanish:
        return "Español";
    case AppLanguage::portuguese:
        return "Português";
    }
    return "English";
}

// The first identifier (such as "pt-PT" or "pt_BR") whose language code is a
// prefix of a supported identifier decides; identifiers without a language
// code are skipped.
std::optional<AppLanguage> preferredAppLanguage(const std::vector<std::string>& identifiers);
// The language matching the locale's language code, by the same rule.
std::optional<AppLanguage> matchingAppLanguage(const icu::Locale& locale);
// The chosen language, else the first supported preferred one, else English.
AppLanguage resolvedAppLanguage(std::optional<AppLanguage> chosen, const std::vector<std::string>& preferred);
