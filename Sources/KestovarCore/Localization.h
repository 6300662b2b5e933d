#pragma once

#include "KestovarCore/AppLanguage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unicode/locid.h>

// The process-wide interface language. Callable from any thread; the user's
// choice sits behind one lock, which is never held while a string table's
// own lock is taken.
class Localization {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // Absent follows the system's preferred languages.
    static void use(std::optional<AppLanguage> language);
    // The user's choice, else the first supported system language, else English.
    static AppLanguage language();
    // The user's locale (region and all) with only its language replaced by
    // the current interface language's; what numbers and dates are formatted with.
    static icu::Locale locale();
    static icu::Locale locale(AppLanguage language);

    // Where the system's preferred languages and the user's locale are read
    // from; an empty function restores the process environment. Lets tests
    // play a user with other locale variables.
    static void setEnvironment(Environment environment);

    // Preferred language identifiers ("pt-BR") from LANGUAGE (a colon list),
    // LC_ALL, LC_MESSAGES and LANG, in that order; codesets and modifiers are
    // dropped, and "C" and "POSIX" skipped.
    static std::vector<std::string> systemPreferredLanguages(const Environment& environment);
    // The user's formatting locale as an identifier ("de-DE") from LC_ALL,
    // LC_NUMERIC or LANG; nothing when none is set to a real locale.
    static std::optional<std::string> userLocaleIdentifier(const Environment& environment);
    // `user` (an identifier, or nothing) with its language replaced by the language's.
    static icu::Locale localeWithLanguage(const std::optional<std::string>& user, AppLanguage language);

private:
    static Environment currentEnvironment();
};
