/*
 * Checks AppLanguage's case list, raw names, identifiers and display names. It also checks how a
 * language is picked: from a preference list, from an ICU locale, or from an explicit choice, with
 * English as the last resort.
 */
#include "KestovarCore/AppLanguage.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

namespace {

using Ids = std::vector<std::string>;

TEST(AppLanguageTests, RawTextsIdentifiersAndNames) {
    EXPECT_EQ(allCases<AppLanguage>(),
              (std::array{AppLanguage::english, AppLanguage::spanish, AppLanguage::portuguese}));
    EXPECT_EQ(rawValue(AppLanguage::portuguese), "portuguese");
    EXPECT_EQ(identifier(AppLanguage::portuguese), "pt-BR");
    EXPECT_EQ(displayName(AppLanguage::spanish), "Español");
    EXPECT_EQ(displayName(AppLanguage::portuguese), "Português");
    EXPECT_EQ(fromRaw<AppLanguage>("spanish"), AppLanguage::spanish);
    // fromRaw accepts only the exact lowercase raw name, not identifiers or other casing.
    EXPECT_EQ(fromRaw<AppLanguage>("es"), std::nullopt);
    EXPECT_EQ(fromRaw<AppLanguage>("Spanish"), std::nullopt);
}

TEST(AppLanguageTests, FirstSupportedPreferredLanguageWins) {
    // Matching uses only the language part, so pt-PT picks Portuguese even though its identifier
    // is pt-BR; the first supported entry in list order wins.
    EXPECT_EQ(preferredAppLanguage(Ids{"pt-PT", "en-US"}), AppLanguage::portuguese);
    EXPECT_EQ(preferredAppLanguage(Ids{"fr-FR", "de-DE"}), std::nullopt);
    EXPECT_EQ(preferredAppLanguage(Ids{"de-DE", "es-MX"}), AppLanguage::spanish);
    EXPECT_EQ(preferredAppLanguage(Ids{"en-GB", "es"}), AppLanguage::english);
    // An underscore separator is accepted as well as a hyphen.
    EXPECT_EQ(preferredAppLanguage(Ids{"pt_BR"}), AppLanguage::portuguese);
    EXPECT_EQ(preferredAppLanguage(Ids{}), std::nullopt);
    // Nothing that is not a real language code reaches a prefix match.
    EXPECT_EQ(preferredAppLanguage(Ids{"", "e", "C", "-US", "english"}), std::nullopt);
}

TEST(AppLanguageTests, MatchingALocale) {
    EXPECT_EQ(matchingAppLanguage(icu::Locale("es", "AR")), AppLanguage::spanish);
    EXPECT_EQ(matchingAppLanguage(icu::Locale("pt", "PT")), AppLanguage::portuguese);
    EXPECT_EQ(matchingAppLanguage(icu::Locale("ja", "JP")), std::nullopt);
}

TEST(AppLanguageTests, ResolvedFallsBackToEnglish) {
    EXPECT_EQ(resolvedAppLanguage(std::nullopt, {}), AppLanguage::english);
    // An explicit choice wins over preferences; without one, the first supported preference is
    // used.
    EXPECT_EQ(resolvedAppLanguage(AppLanguage::spanish, {"pt-BR"}), AppLanguage::spanish);
    EXPECT_EQ(resolvedAppLanguage(std::nullopt, {"fr", "pt-BR"}), AppLanguage::portuguese);
}

} // namespace
