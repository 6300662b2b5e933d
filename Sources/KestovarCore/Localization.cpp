/*
 * Decides the interface language and the formatting locale for the whole process. A user choice,
 * once set through use, wins; otherwise the language is resolved from the preferred languages read
 * out of locale variables. Those variables come from an injectable environment function, falling
 * back to the process environment. All shared state sits in one function-local State behind one
 * mutex, and no method holds that mutex while calling another that takes it.
 */
#include "KestovarCore/Localization.h"

#include "KestovarCore/ProcessEnvironment.h"

#include <algorithm>
#include <mutex>

namespace {

// The only shared state; both fields are read and written only while holding mutex.
struct State {
    std::mutex mutex;
    std::optional<AppLanguage> chosen;     // guarded by mutex
    Localization::Environment environment; // guarded by mutex
};

// A function-local static is initialised once even when first reached from several threads at the
// same time.
State& state() {
    static State instance;
    return instance;
}

// "pt_BR.UTF-8" gives "pt-BR", "sr_RS@latin" gives "sr-RS"; "C", "POSIX" and
// empty names give nothing.
std::optional<std::string> identifierFromPosixName(std::string name) {
    // Cuts at the first '.' or '@', so the codeset and the modifier both go; "en_US" keeps its
    // whole length and becomes "en-US" below.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::nullopt;
    }
    for (char& c : name) {
        if (c == '_') {
            c = '-';
        }
    }
    return name;
}

// "pt-BR" gives "pt"; an identifier without '-' is returned whole.
std::string languageCode(std::string_view identifier) {
    return std::string(identifier.substr(0, identifier.find('-')));
}

} // namespace

void Localization::use(std::optional<AppLanguage> language) {
    std::lock_guard lock(state().mutex);
    state().chosen = language;
}

AppLanguage Localization::language() {
    std::optional<AppLanguage> chosen;
    {
        std::lock_guard lock(state().mutex);
        chosen = state().chosen;
    }
    if (chosen) {
        return *chosen;
    }
    return resolvedAppLanguage(std::nullopt, systemPreferredLanguages(currentEnvironment()));
}

icu::Locale Localization::locale() {
    return locale(language());
}

icu::Locale Localization::locale(AppLanguage language) {
    return localeWithLanguage(userLocaleIdentifier(currentEnvironment()), language);
}

void Localization::setEnvironment(Environment environment) {
    std::lock_guard lock(state().mutex);
    state().environment = std::move(environment);
}

Localization::Environment Localization::currentEnvironment() {
    std::lock_guard lock(state().mutex);
    // An empty std::function tests false, so setEnvironment with an empty function falls back to
    // the process environment here.
    if (state().environment) {
        return state().environment;
    }
    return ProcessEnvironment::variable;
}

std::vector<std::string> Localization::systemPreferredLanguages(const Environment& environment) {
    std::vector<std::string> identifiers;
    auto add = [&](const std::string& posixName) {
        auto id = identifierFromPosixName(posixName);
        if (id && std::find(identifiers.begin(), identifiers.end(), *id) == identifiers.end()) {
            identifiers.push_back(*id);
        }
    };
    // Splits on ':'; "pt_BR:en" yields "pt_BR" then "en". Empty pieces, such as after a trailing
    // colon, are dropped by identifierFromPosixName. The loop ends once start passes the end, and
    // an empty list adds nothing.
    if (auto list = environment("LANGUAGE")) {
        std::size_t start = 0;
        while (start <= list->size()) {
            const std::size_t end = std::min(list->find(':', start), list->size());
            add(list->substr(start, end - start));
            start = end + 1;
        }
    }
    // Read after LANGUAGE, so these rank lower; a value already in the list is not added twice,
    // and the first position it took is kept.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto value = environment(name)) {
            add(*value);
        }
    }
    return identifiers;
}

std::optional<std::string> Localization::userLocaleIdentifier(const Environment& environment) {
    // The first non-empty variable decides on its own, even when it gives no identifier.
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        auto value = environment(name);
        if (!value || value->empty()) {
            continue;
        }
        // A variable set to C decides too: that user has no region.
        return identifierFromPosixName(*value);
    }
    return std::nullopt;
}

icu::Locale Localization::localeWithLanguage(const std::optional<std::string>& user, AppLanguage language) {
    const std::string code = languageCode(identifier(language));
    // With no user locale, only the language code remains, so the locale has no region.
    if (!user) {
        return icu::Locale(code.c_str());
    }
    const icu::Locale userLocale(user->c_str());
    if (userLocale.isBogus()) {
        return icu::Locale(code.c_str());
    }
    // Keeps the user's region and variant: user "de-DE" with a Portuguese interface language gives
    // language "pt" with the country from the user locale.
    return icu::Locale(code.c_str(), userLocale.getCountry(), userLocale.getVariant());
}
