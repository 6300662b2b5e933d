/*
 * Checks JSON decoding and encoding of per-display and per-widget settings. Display settings
 * decode leniently: each key falls back to its own default when it is missing, null or mistyped,
 * and only a non-object fails. Widget settings decode strictly and fail unless isEnabled is a
 * boolean and options is an object of strings. Encoding writes every key, and decoding the encoded
 * form gives back equal settings.
 */
#include "KestovarCore/DisplaySettings.h"
#include "KestovarCore/WidgetSettings.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// json::parse throws on malformed text, so these helpers are only given well-formed JSON.
std::optional<DisplaySettings> display(const char* text) {
    return DisplaySettings::fromJson(json::parse(text));
}
std::optional<WidgetSettings> widget(const char* text) {
    return WidgetSettings::fromJson(json::parse(text));
}

TEST(DisplaySettingsTests, EmptyObjectGivesTheLookupDefault) {
    EXPECT_EQ(display("{}"), DisplaySettings{});
    EXPECT_EQ(display("{}")->visibility, DisplaySettings::Visibility::followsFocus);
}

TEST(DisplaySettingsTests, EachKeyFallsBackOnItsOwn) {
    // "Always" differs in case from the raw value "always", so only visibility falls back. In the
    // next case the single non-string entry 3 discards the whole disabled list.
    EXPECT_EQ(display(R"({"lastKnownName":"Dell U2720Q","disabledWidgetIDs":["cpu"],"visibility":"Always"})"),
              (DisplaySettings{"Dell U2720Q", {"cpu"}, DisplaySettings::Visibility::followsFocus}));
    EXPECT_EQ(display(R"({"lastKnownName":"Dell","disabledWidgetIDs":["cpu",3],"visibility":"always"})"),
              (DisplaySettings{"Dell", {}, DisplaySettings::Visibility::always}));
    // A wrong type, nulls and an unknown key all decode to the defaults instead of failing.
    EXPECT_EQ(display(R"({"lastKnownName":7,"disabledWidgetIDs":null,"visibility":null,"extra":1})"),
              DisplaySettings{});
}

TEST(DisplaySettingsTests, OnlyANonObjectFails) {
    for (const char* text : {"3", "\"name\"", "[]", "null", "true"}) {
        EXPECT_EQ(display(text), std::nullopt) << text;
    }
}

TEST(DisplaySettingsTests, RoundTripAndOrderMatters) {
    const DisplaySettings settings{"", {"b", "a"}, DisplaySettings::Visibility::always};
    EXPECT_EQ(settings.toJson(),
              json::parse(R"({"lastKnownName":"","disabledWidgetIDs":["b","a"],"visibility":"always"})"));
    EXPECT_EQ(DisplaySettings::fromJson(settings.toJson()), settings);
    // disabledWidgetIDs is compared as an ordered list, so the same IDs in another order make
    // unequal settings.
    EXPECT_NE(settings, (DisplaySettings{"", {"a", "b"}, DisplaySettings::Visibility::always}));
}

TEST(WidgetSettingsTests, DecodingIsStrict) {
    EXPECT_EQ(widget(R"({"isEnabled":false,"options":{"unit":"GB"},"extra":[]})"),
              (WidgetSettings{false, {{"unit", "GB"}}}));
    // Each text here lacks a member, gives one the wrong type, has a non-string option value, or
    // is not an object.
    for (const char* text :
         {R"({"isEnabled":false})", R"({"options":{}})", R"({"isEnabled":"false","options":{}})",
          R"({"isEnabled":true,"options":{"limit":5}})", R"({"isEnabled":true,"options":null})",
          R"({"isEnabled":null,"options":{}})", R"({"isEnabled":true,"options":[]})", "[]"}) {
        EXPECT_EQ(widget(text), std::nullopt) << text;
    }
}

TEST(WidgetSettingsTests, EncodingWritesEmptyOptions) {
    // Default widget settings are enabled with no options, and the empty options object is still
    // written out.
    EXPECT_EQ(WidgetSettings{}.toJson(), json::parse(R"({"isEnabled":true,"options":{}})"));
    const WidgetSettings settings{false, {{"a", "1"}, {"b", ""}}};
    EXPECT_EQ(WidgetSettings::fromJson(settings.toJson()), settings);
}

} // namespace
