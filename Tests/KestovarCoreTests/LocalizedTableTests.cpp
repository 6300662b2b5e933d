/*
 * Tests LocalizedTable, which reads translations from a bundle folder under the test data. Each
 * lookup uses the language that Localization reports at the moment of the call. SetUp fixes LANG
 * to de_DE, so only the language chosen with use changes between cases while the region stays
 * German. A missing or wrongly typed entry gives the key itself. format expands the translated
 * text with LocalizedFormat, and plural picks a form by the language's plural rules.
 */
#include "KestovarCore/LocalizedTable.h"

#include "KestovarCore/LayoutDecisionReason.h"
#include "KestovarCore/Localization.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The data folder sits under the source tree named by KESTOVAR_SOURCE_DIR, so the tests work from
// any build folder.
const std::filesystem::path kData =
    std::filesystem::path(KESTOVAR_SOURCE_DIR) / "Tests/KestovarCoreTests/Data";

class LocalizedTableTests : public testing::Test {
protected:
    void SetUp() override {
        // A German region, so that only the language changes between cases.
        Localization::setEnvironment([](const std::string& name) -> std::optional<std::string> {
            if (name == "LANG") {
                return "de_DE.UTF-8";
            }
            return std::nullopt;
        });
    }
    void TearDown() override {
        Localization::use(std::nullopt);
        Localization::setEnvironment({});
    }

    // The table is built once per test, yet the tests switch language after construction; the
    // lookups see the switch.
    LocalizedTable table{kData / "Strings.bundle"};
};

TEST_F(LocalizedTableTests, LooksUpTheCurrentLanguage) {
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(table("Always visible"), "Siempre visible");
    Localization::use(AppLanguage::english);
    EXPECT_EQ(table("Always visible"), "Always visible");
}

TEST_F(LocalizedTableTests, AMissingKeyGivesThePhraseItself) {
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(table("Stay compact"), "Stay compact");
    // An entry of the wrong type counts as missing.
    EXPECT_EQ(table("Not a text"), "Not a text");
    // With no translation, format still expands the key as its own format.
    EXPECT_EQ(table.format("Hello %@", "Ana"), "Hello Ana");
}

TEST_F(LocalizedTableTests, LowerCaseLanguageFolderIsFound) {
    Localization::use(AppLanguage::portuguese);
    EXPECT_EQ(table("Always visible"), "Sempre visível");
}

TEST_F(LocalizedTableTests, WithoutALanguageFolderTheBundleItselfServes) {
    // A bundle with no language folders answers from its root for every language.
    LocalizedTable flat{kData / "NoLanguageFolders.bundle"};
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(flat("Always visible"), "from the bundle root");
    // A bundle that does not exist answers every lookup with the key.
    LocalizedTable missing{kData / "NoSuch.bundle"};
    EXPECT_EQ(missing("Always visible"), "Always visible");
}

TEST_F(LocalizedTableTests, FormatUsesTheTranslatedFormat) {
    Localization::use(AppLanguage::spanish);
    // The Spanish format reorders the positional arguments, which turns "cuota" and 4 into "4 de
    // cuota".
    EXPECT_EQ(table.format("%1$@ of %2$lld", "cuota", 4), "4 de cuota");
    // The German region keeps its decimal comma in Spanish too.
    EXPECT_EQ(table.format("%.1f%% used", 12.5), "12,5 % usado");
    Localization::use(AppLanguage::english);
    EXPECT_EQ(table.format("Hello %@", "Ana"), "Hello, Ana");
}

struct PluralCase {
    AppLanguage language;
    std::int64_t count;
    const char* text;
};

// In Spanish, one million falls into a separate plural category, which takes "de". Portuguese
// treats 0 like 1.
TEST_F(LocalizedTableTests, PluralFormsFollowEachLanguagesRules) {
    for (const PluralCase& c : {
             PluralCase{AppLanguage::english, 1, "1 session"},
             PluralCase{AppLanguage::english, 0, "0 sessions"},
             PluralCase{AppLanguage::english, 2, "2 sessions"},
             PluralCase{AppLanguage::spanish, 1, "1 sesión"},
             PluralCase{AppLanguage::spanish, 0, "0 sesiones"},
             PluralCase{AppLanguage::spanish, 5, "5 sesiones"},
             PluralCase{AppLanguage::spanish, 1000000, "1000000 de sesiones"},
             // Brazilian Portuguese takes the singular for zero too.
             PluralCase{AppLanguage::portuguese, 0, "0 sessão"},
             PluralCase{AppLanguage::portuguese, 1, "1 sessão"},
             PluralCase{AppLanguage::portuguese, 2, "2 sessões"},
         }) {
        Localization::use(c.language);
        // The streamed language and count identify which case failed.
        EXPECT_EQ(table.plural("%lld sessions", c.count), c.text) << rawValue(c.language) << " " << c.count;
    }
}

TEST_F(LocalizedTableTests, PluralFallsBackToOtherAndToTheKey) {
    Localization::use(AppLanguage::spanish);
    // An entry that has only the "other" form serves every count, 1 included.
    EXPECT_EQ(table.plural("Only other", 1), "solo otra");
    // A plain lookup of a plural key returns its text unexpanded.
    EXPECT_EQ(table("%lld sessions"), "%lld sesiones");
    // With no entry at all, the key is formatted as it stands, so the count is not matched to a
    // plural form.
    EXPECT_EQ(table.plural("%lld files", 1), "1 files");
}

// displayName for these enums reads a table that follows the current interface language.
TEST_F(LocalizedTableTests, CoreTableFollowsTheInterfaceLanguage) {
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(displayName(PlacementMode::floatingChip), "Burbuja");
    EXPECT_EQ(displayName(LayoutDecisionReason::noSafeSpace), "sin espacio libre seguro");
    Localization::use(AppLanguage::portuguese);
    EXPECT_EQ(displayName(PlacementMode::automatic), "Automático");
    Localization::use(AppLanguage::english);
    EXPECT_EQ(displayName(PlacementMode::automatic), "Automatic");
    EXPECT_EQ(displayName(PlacementMode::floatingChip), "Bubble");
}

// These two reasons give the same fixed text in every language.
TEST_F(LocalizedTableTests, FixedReasonNamesIgnoreTheLanguage) {
    for (AppLanguage language : allCases<AppLanguage>()) {
        Localization::use(language);
        EXPECT_EQ(displayName(LayoutDecisionReason::betterCandidate), "alternativa claramente melhor");
        EXPECT_EQ(displayName(LayoutDecisionReason::keptByHysteresis),
                  "hysteresis evitou uma troca marginal");
    }
}

} // namespace
