/*
 * Tests how Localization picks the interface language and builds its ICU locale. The system's
 * preferred languages come from the locale variables, an explicit choice made with use overrides
 * them, and use(nullopt) goes back to following the system. Each test installs a fake environment
 * through setEnvironment. TearDown clears both the choice and the environment, because both are
 * shared state that would otherwise leak into later tests.
 */
#include "KestovarCore/Localization.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Variables = std::map<std::string, std::string>;

// The lambda captures its own copy of the map, so the Environment stays valid after the caller's
// map is gone. Any name not in the map reads as unset.
Localization::Environment environmentOf(Variables variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        if (auto it = variables.find(name); it != variables.end()) {
            return it->second;
        }
        return std::nullopt;
    };
}

class LocalizationTests : public testing::Test {
protected:
    // Clearing both here means no test depends on the order in which the tests run.
    void TearDown() override {
        Localization::use(std::nullopt);
        Localization::setEnvironment({});
    }
    void play(Variables variables) { Localization::setEnvironment(environmentOf(std::move(variables))); }
};

TEST_F(LocalizationTests, PreferredLanguagesComeFromTheLocaleVariablesInOrder) {
    const auto ids = Localization::systemPreferredLanguages(environmentOf({{"LANGUAGE", "fr_CA:es::pt_BR"},
                                                                           {"LC_ALL", "C.UTF-8"},
                                                                           {"LC_MESSAGES", "de_DE@euro"},
                                                                           {"LANG", "pt_BR.UTF-8"}}));
    // Traced: LANGUAGE gives fr-CA, es and pt-BR, with the empty entry between the colons skipped
    // and underscores turned into hyphens. LC_ALL's C.UTF-8 adds nothing. LC_MESSAGES adds de-DE
    // without its @euro modifier. LANG's pt-BR is already in the list, so it is not repeated.
    EXPECT_EQ(ids, (std::vector<std::string>{"fr-CA", "es", "pt-BR", "de-DE"}));
    // C and POSIX name no language, so they add nothing to the list.
    EXPECT_TRUE(
        Localization::systemPreferredLanguages(environmentOf({{"LANG", "POSIX"}, {"LC_ALL", "C"}})).empty());
}

TEST_F(LocalizationTests, FollowsTheSystemUntilAChoiceIsMade) {
    play({{"LANG", "pt_BR.UTF-8"}});
    EXPECT_EQ(Localization::language(), AppLanguage::portuguese);
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(Localization::language(), AppLanguage::spanish);
    Localization::use(std::nullopt);
    EXPECT_EQ(Localization::language(), AppLanguage::portuguese);
}

TEST_F(LocalizationTests, UnsupportedOrMissingSystemLanguagesGiveEnglish) {
    play({{"LANGUAGE", "fr_FR:de_DE"}});
    EXPECT_EQ(Localization::language(), AppLanguage::english);
    play({});
    EXPECT_EQ(Localization::language(), AppLanguage::english);
    // The first supported entry wins: de_DE is skipped, and es_MX picks Spanish ahead of LANG's
    // English.
    play({{"LANGUAGE", "de_DE:es_MX"}, {"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(Localization::language(), AppLanguage::spanish);
}

TEST_F(LocalizationTests, LocaleKeepsTheUsersRegionAndSwapsTheLanguage) {
    play({{"LANG", "de_DE.UTF-8"}});
    Localization::use(AppLanguage::portuguese);
    const icu::Locale locale = Localization::locale();
    EXPECT_STREQ(locale.getLanguage(), "pt");
    EXPECT_STREQ(locale.getCountry(), "DE");

    // The language follows LANG (en), but the region comes from LC_NUMERIC (MX), which gives
    // en_MX.
    play({{"LC_NUMERIC", "es_MX.UTF-8"}, {"LANG", "en_US.UTF-8"}});
    Localization::use(std::nullopt);
    EXPECT_STREQ(Localization::locale().getName(), "en_MX");

    // C carries no region, so the locale is the bare language.
    play({{"LANG", "C"}});
    Localization::use(AppLanguage::spanish);
    EXPECT_STREQ(Localization::locale().getName(), "es");
}

} // namespace
