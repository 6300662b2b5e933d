/*
 * Checks the app's settings document. Decoding is per key: a missing, null or mistyped key falls
 * back to its own default, and only a non-object fails. Encoding writes every key except an unset
 * language, and round trips through text give equal settings. kStored and stored() describe the
 * same settings, one as JSON and one built in code. The damage cases change one key of kStored and
 * apply the matching change to stored(). Later tests cover enum raw values, localized names, and
 * the queries that combine the global, per-display and per-widget switches.
 */
#include "KestovarCore/KestovarSettings.h"

#include "KestovarCore/JsonAccess.h"
#include "KestovarCore/Localization.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using nlohmann::json;
using Settings = KestovarSettings;

// A stored document with every key away from its default, so that a damaged
// key is seen to fall back alone.
const char* const kStored = R"({
  "visibility": {"pinned": {"displayID": "B"}},
  "placementMode": "leftRail",
  "hoverBehavior": "staysCompact",
  "bubbleSize": "large",
  "hidesWhenActiveWindowIsFullScreen": true,
  "hidesWhenScreenIsLocked": false,
  "launchesAtLogin": true,
  "reducesMotion": true,
  "questionSound": "Submarine",
  "language": "spanish",
  "displays": {"A": {"lastKnownName": "Built-in", "disabledWidgetIDs": ["cpu"], "visibility": "always"}},
  "widgets": {"memory": {"isEnabled": false, "options": {"unit": "GB"}}},
  "notch": {"restingTabs": "one"},
  "usesAppleIntelligence": false,
  "verboseLogging": true,
  "groupsDravennSessions": false
})";

// Must match kStored field for field, since the whole-document test and every damage case compare
// against it.
Settings stored() {
    Settings s;
    s.visibility = Settings::Visibility::pinned("B");
    s.placementMode = PlacementMode::leftRail;
    s.hoverBehavior = Settings::HoverBehavior::staysCompact;
    s.bubbleSize = Settings::BubbleSize::large;
    s.hidesWhenActiveWindowIsFullScreen = true;
    s.hidesWhenScreenIsLocked = false;
    s.launchesAtLogin = true;
    s.reducesMotion = true;
    s.questionSound = Settings::AlertSound::submarine;
    s.language = AppLanguage::spanish;
    s.displays["A"] = {"Built-in", {"cpu"}, DisplaySettings::Visibility::always};
    s.widgets["memory"] = {false, {{"unit", "GB"}}};
    s.notch.restingTabs = NotchPreferences::RestingTabs::one;
    s.usesAppleIntelligence = false;
    s.verboseLogging = true;
    s.groupsDravennSessions = false;
    return s;
}

// A failed decode is recorded as a test failure, but defaults are still returned so the comparison
// that follows runs.
Settings decode(const json& document) {
    auto settings = Settings::fromJson(document);
    EXPECT_TRUE(settings);
    return settings.value_or(Settings{});
}

TEST(KestovarSettingsTests, StoredDocumentDecodesWhole) {
    EXPECT_EQ(decode(json::parse(kStored)), stored());
}

TEST(KestovarSettingsTests, EmptyObjectIsTheDefaultDocument) {
    EXPECT_EQ(decode(json::object()), Settings{});
    const json encoded = Settings{}.toJson();
    // kStored has 16 keys, and language is left out when unset, which leaves 15.
    EXPECT_EQ(encoded.size(), 15u);
    EXPECT_FALSE(encoded.contains("language"));
    // Visibility is written as an object with a single member naming the case, whose value holds
    // that case's data.
    EXPECT_EQ(encoded["visibility"], json::parse(R"({"followsFocus":{}})"));
    // The default bubble size is medium, whose panel side is 280, between small at 220 and large
    // at 340.
    EXPECT_EQ(panelSide(Settings{}.bubbleSize), 280);
}

TEST(KestovarSettingsTests, RoundTrips) {
    const json encoded = stored().toJson();
    EXPECT_EQ(encoded.size(), 16u);
    EXPECT_EQ(encoded["visibility"], json::parse(R"({"pinned":{"displayID":"B"}})"));
    EXPECT_EQ(encoded["language"], "spanish");
    EXPECT_EQ(encoded["questionSound"], "Submarine");
    // The round trip also passes through serialized text, which checks that serialize and parse
    // keep every value.
    EXPECT_EQ(Settings::fromJson(*JsonAccess::parse(JsonAccess::serialize(encoded))), stored());
    EXPECT_EQ(Settings::fromJson(Settings{}.toJson()), Settings{});
}

TEST(KestovarSettingsTests, OnlyANonObjectFailsTheDocument) {
    for (const char* text : {"[]", "null", "\"settings\"", "42"}) {
        EXPECT_EQ(Settings::fromJson(json::parse(text)), std::nullopt) << text;
    }
}

struct Damage {
    const char* name;
    const char* key;
    json value;
    std::function<void(Settings&)> expected; // applied to `stored()`
    friend void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }
};

class DamagedDocumentTests : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDocumentTests, OnlyTheDamagedKeyFallsBack) {
    json document = json::parse(kStored);
    // Only this one key is replaced, so every other key still decodes to its stored value.
    document[GetParam().key] = GetParam().value;
    Settings expected = stored();
    GetParam().expected(expected);
    EXPECT_EQ(decode(document), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DamagedDocumentTests,
    testing::Values(
        Damage{"VisibilityBothMembers", "visibility",
               json::parse(R"({"pinned":{"displayID":"B"},"followsFocus":{}})"),
               [](Settings& s) { s.visibility = Settings::Visibility::followsFocus(); }},
        Damage{"VisibilityPinnedWithoutId", "visibility", json::parse(R"({"pinned":{}})"),
               [](Settings& s) { s.visibility = Settings::Visibility::followsFocus(); }},
        Damage{"VisibilityPinnedNumericId", "visibility", json::parse(R"({"pinned":{"displayID":2}})"),
               [](Settings& s) { s.visibility = Settings::Visibility::followsFocus(); }},
        Damage{"VisibilityString", "visibility", "followsFocus",
               [](Settings& s) { s.visibility = Settings::Visibility::followsFocus(); }},
        Damage{"VisibilityOtherMembersIgnored", "visibility",
               json::parse(R"({"pinned":{"displayID":"C"},"x":1})"),
               [](Settings& s) { s.visibility = Settings::Visibility::pinned("C"); }},
        Damage{"PlacementModeWrongCase", "placementMode", "LeftRail",
               [](Settings& s) { s.placementMode = PlacementMode::automatic; }},
        Damage{"HoverBehaviorNumber", "hoverBehavior", 1,
               [](Settings& s) { s.hoverBehavior = Settings::HoverBehavior::expands; }},
        Damage{"BubbleSizeUnknown", "bubbleSize", "huge",
               [](Settings& s) { s.bubbleSize = Settings::BubbleSize::medium; }},
        Damage{"QuestionSoundCaseName", "questionSound", "tink",
               [](Settings& s) { s.questionSound = Settings::AlertSound::none; }},
        Damage{"QuestionSoundSystemName", "questionSound", "Tink",
               [](Settings& s) { s.questionSound = Settings::AlertSound::tink; }},
        Damage{"LanguageIdentifier", "language", "en", [](Settings& s) { s.language.reset(); }},
        Damage{"LanguagePortuguese", "language", "portuguese",
               [](Settings& s) { s.language = AppLanguage::portuguese; }},
        Damage{"LanguageNull", "language", nullptr, [](Settings& s) { s.language.reset(); }},
        Damage{"BooleanAsString", "reducesMotion", "true", [](Settings& s) { s.reducesMotion = false; }},
        Damage{"BooleanAsNumber", "hidesWhenScreenIsLocked", 0,
               [](Settings& s) { s.hidesWhenScreenIsLocked = true; }},
        Damage{"BooleanNull", "groupsDravennSessions", nullptr,
               [](Settings& s) { s.groupsDravennSessions = true; }},
        Damage{"DisplayEntryEmptyObject", "displays", json::parse(R"({"X":{}})"),
               [](Settings& s) {
                   // An empty entry decodes leniently to default display settings, and it replaces
                   // the stored map as a whole.
                   s.displays = {{"X", DisplaySettings{}}};
               }},
        Damage{"DisplayEntryNumberEmptiesMap", "displays",
               json::parse(R"({"A":{"lastKnownName":"ok"},"X":3})"), [](Settings& s) { s.displays.clear(); }},
        Damage{"DisplaysArray", "displays", json::array(), [](Settings& s) { s.displays.clear(); }},
        Damage{"WidgetWithoutOptionsEmptiesMap", "widgets", json::parse(R"({"memory":{"isEnabled":false}})"),
               [](Settings& s) { s.widgets.clear(); }},
        Damage{"NotchNotAnObject", "notch", json::array({"one"}),
               [](Settings& s) { s.notch = NotchPreferences{}; }},
        Damage{"NotchDamagedInside", "notch", json::parse(R"({"restingTabs":"One","opensOn":"click"})"),
               [](Settings& s) {
                   s.notch = NotchPreferences{};
                   s.notch.opensOn = NotchPreferences::NotchOpening::click;
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// For each key removed in turn, the result must equal stored() with only that key at its default.
// A key the defaults leave out, such as language, disappears from the expected encoding instead.
TEST(KestovarSettingsTests, AMissingKeyTakesItsDefaultAlone) {
    const json defaults = Settings{}.toJson();
    const json full = json::parse(kStored);
    for (const auto& [key, value] : full.items()) {
        json document = json::parse(kStored);
        document.erase(key);
        json expected = stored().toJson();
        if (defaults.contains(key)) {
            expected[key] = defaults[key];
        } else {
            expected.erase(key);
        }
        EXPECT_EQ(decode(document).toJson(), expected) << key;
    }
}

// Decoding keeps only known keys, so an unknown key is gone from the next encoding.
TEST(KestovarSettingsTests, UnknownMembersAreDroppedOnTheNextSave) {
    json document = json::parse(kStored);
    document["futureSwitch"] = true;
    EXPECT_FALSE(decode(document).toJson().contains("futureSwitch"));
}

TEST(KestovarSettingsTests, ChoicesAndDerivedValues) {
    // There are four alert sounds, and none has no system sound name.
    EXPECT_EQ(allCases<Settings::AlertSound>().size(), 4u);
    EXPECT_EQ(rawValue(Settings::AlertSound::sosumi), "Sosumi");
    EXPECT_EQ(systemName(Settings::AlertSound::tink), "Tink");
    EXPECT_EQ(systemName(Settings::AlertSound::none), std::nullopt);
    EXPECT_EQ(panelSide(Settings::BubbleSize::small), 220);
    EXPECT_EQ(panelSide(Settings::BubbleSize::large), 340);
    EXPECT_EQ(rawValue(Settings::HoverBehavior::staysCompact), "staysCompact");
}

TEST(KestovarSettingsTests, DisplayNamesFollowTheInterfaceLanguage) {
    // Localization::use sets the interface language for the process, so the test restores nullopt
    // at the end.
    Localization::use(AppLanguage::english);
    EXPECT_EQ(displayName(Settings::AlertSound::sosumi), "Hard to miss");
    EXPECT_EQ(displayName(Settings::HoverBehavior::expands), "Expand and show details");
    EXPECT_EQ(displayName(DisplaySettings::Visibility::always), "Always visible");
    Localization::use(AppLanguage::spanish);
    EXPECT_EQ(displayName(Settings::BubbleSize::small), "Pequeño");
    Localization::use(AppLanguage::portuguese);
    EXPECT_EQ(displayName(DisplaySettings::Visibility::always), "Sempre visível");
    Localization::use(std::nullopt);
}

// Queries

TEST(KestovarSettingsTests, WidgetIsOffByEitherSwitch) {
    // A widget is off if its global switch is off or if the display lists it as disabled. An
    // unknown widget or display uses the defaults, which leave everything enabled.
    Settings s;
    s.widgets["memory"] = {false, {}};
    s.displays["A"] = {"", {"cpu"}, DisplaySettings::Visibility::followsFocus};
    EXPECT_FALSE(s.isWidgetEnabled("memory", "B"));
    EXPECT_FALSE(s.isWidgetEnabled("cpu", "A"));
    EXPECT_TRUE(s.isWidgetEnabled("cpu", "B"));
    EXPECT_TRUE(s.isWidgetEnabled("git", "A"));
    EXPECT_EQ(s.widgetSettings("git"), WidgetSettings{});
    EXPECT_EQ(s.displaySettings("Z"), DisplaySettings{});
    EXPECT_EQ(s.visibilityOn("Z"), DisplaySettings::Visibility::followsFocus);
}

using Ids = std::vector<std::string>;

TEST(KestovarSettingsTests, DisplaysToRenderFollowingFocus) {
    Settings s;
    // Following focus, only the display given first is rendered. Passing that same ID as the last
    // argument removes it, and a display set to always is added.
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, std::nullopt), Ids{"A"});
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, "A"), Ids{});
    s.displays["B"].visibility = DisplaySettings::Visibility::always;
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, std::nullopt), (Ids{"A", "B"}));
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, "A"), Ids{"B"});
    // With no widget IDs or no displays nothing is rendered. Duplicate display IDs are kept in
    // their given order.
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {}, std::nullopt), Ids{});
    EXPECT_EQ(s.displaysToRender("A", {}, {"cpu"}, std::nullopt), Ids{});
    EXPECT_EQ(s.displaysToRender("A", {"B", "A", "B"}, {"cpu"}, std::nullopt), (Ids{"B", "A", "B"}));
}

TEST(KestovarSettingsTests, DisplaysToRenderWhenPinned) {
    Settings s;
    s.visibility = Settings::Visibility::pinned("B");
    // Pinned to B, nothing renders while A is given first and B renders when B is. A display set
    // to always renders in either case.
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, std::nullopt), Ids{});
    EXPECT_EQ(s.displaysToRender("B", {"A", "B"}, {"cpu"}, std::nullopt), Ids{"B"});
    s.displays["B"].visibility = DisplaySettings::Visibility::always;
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu"}, std::nullopt), Ids{"B"});
    // When pinned, allowsSurface is true only for the pinned display.
    EXPECT_TRUE(s.allowsSurface("B"));
    EXPECT_FALSE(s.allowsSurface("A"));
}

TEST(KestovarSettingsTests, DisplayWithEveryModuleDisabledIsNeverRendered) {
    Settings s;
    s.displays["A"] = {"", {"cpu", "memory"}, DisplaySettings::Visibility::always};
    s.displays["B"].visibility = DisplaySettings::Visibility::always;
    s.widgets["git"] = {false, {}};
    // A disables cpu and memory, and git is off globally, so A has no enabled widget and is
    // skipped even though it is set to always. B keeps cpu and memory.
    EXPECT_EQ(s.displaysToRender("A", {"A", "B"}, {"cpu", "memory", "git"}, std::nullopt), Ids{"B"});
}

} // namespace
