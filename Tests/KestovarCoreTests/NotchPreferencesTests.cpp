/*
 * Tests NotchPreferences JSON coding. fromJson needs an object and decodes it member by member. A
 * damaged member keeps its own default while the others still decode, and an empty object gives
 * the default record. toJson writes all eight members, and the result decodes back to an equal
 * record.
 */
#include "KestovarCore/NotchPreferences.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// A failed decode is recorded and then replaced by the defaults, so the checks that follow still
// run.
NotchPreferences decoded(const char* text) {
    auto preferences = NotchPreferences::fromJson(json::parse(text));
    EXPECT_TRUE(preferences) << text;
    return preferences.value_or(NotchPreferences{});
}

TEST(NotchPreferencesTests, EmptyObjectIsTheDefaultRecord) {
    EXPECT_EQ(decoded("{}"), NotchPreferences{});
    const json encoded = NotchPreferences{}.toJson();
    EXPECT_EQ(encoded.size(), 8u);
    EXPECT_EQ(encoded["restingTabs"], "two");
    EXPECT_EQ(encoded["opensOn"], "hover");
    EXPECT_EQ(encoded["restingStyle"], "automatic");
    EXPECT_EQ(encoded["smartOrdering"], true);
    EXPECT_EQ(encoded["memberOrder"], json::object());
}

TEST(NotchPreferencesTests, DamagedMembersKeepTheirDefaultsAlone) {
    // "no" is not a boolean, so smartOrdering stays true. "three" is not a tab setting, so it
    // stays two. "Click" fails because the match is case-sensitive, so it stays hover.
    const NotchPreferences p = decoded(R"({
        "smartOrdering": "no", "tabOrder": ["agents", "cpu"], "restingTabs": "three", "opensOn": "Click",
        "restingStyle": "strip", "showsSystemStrip": false, "hiddenInNotch": ["docker"],
        "memberOrder": {"agents": ["claude", "codex"]}})");
    EXPECT_TRUE(p.smartOrdering);
    EXPECT_EQ(p.restingTabs, NotchPreferences::RestingTabs::two);
    EXPECT_EQ(p.opensOn, NotchPreferences::NotchOpening::hover);
    EXPECT_EQ(p.restingStyle, NotchPreferences::RestingStyle::strip);
    EXPECT_FALSE(p.showsSystemStrip);
    EXPECT_EQ(p.tabOrder, (std::vector<std::string>{"agents", "cpu"}));
    EXPECT_EQ(p.hiddenInNotch, (std::set<std::string>{"docker"}));
    EXPECT_EQ(p.memberOrder.at("agents"), (std::vector<std::string>{"claude", "codex"}));
}

// One bad element discards the whole collection, not just that element. The string "git" in place
// of an array does the same to the whole map.
TEST(NotchPreferencesTests, ANonStringElementEmptiesThatCollection) {
    const NotchPreferences p = decoded(R"({
        "tabOrder": ["agents", 1], "hiddenInNotch": [null], "memberOrder": {"agents": ["claude"], "code": "git"},
        "opensOn": "click"})");
    EXPECT_TRUE(p.tabOrder.empty());
    EXPECT_TRUE(p.hiddenInNotch.empty());
    EXPECT_TRUE(p.memberOrder.empty());
    EXPECT_EQ(p.opensOn, NotchPreferences::NotchOpening::click);
}

TEST(NotchPreferencesTests, NonObjectFails) {
    EXPECT_EQ(NotchPreferences::fromJson(json::parse("[]")), std::nullopt);
    EXPECT_EQ(NotchPreferences::fromJson(json::parse("\"strip\"")), std::nullopt);
}

// hiddenInNotch is a set, so the repeated "cpu" is stored and written once. Tab ids that no module
// knows are kept as they are.
TEST(NotchPreferencesTests, DuplicateHiddenIdsCollapseAndUnknownTabsSurvive) {
    const NotchPreferences p =
        decoded(R"({"hiddenInNotch": ["cpu", "cpu"], "tabOrder": ["retired-module"]})");
    EXPECT_EQ(p.hiddenInNotch.size(), 1u);
    const json encoded = p.toJson();
    EXPECT_EQ(encoded["hiddenInNotch"], json::parse(R"(["cpu"])"));
    EXPECT_EQ(NotchPreferences::fromJson(encoded), p);
    EXPECT_EQ(p.tabOrder, (std::vector<std::string>{"retired-module"}));
}

TEST(NotchPreferencesTests, RoundTripOfAFullRecord) {
    // Order of the fields: smartOrdering, tabOrder, memberOrder, hiddenInNotch, showsSystemStrip,
    // restingTabs, opensOn, restingStyle. The empty member list for "code" must survive as well.
    const NotchPreferences p{false,
                             {"code", "agents"},
                             {{"agents", {"codex", "claude"}}, {"code", {}}},
                             {"memory", "cpu"},
                             false,
                             NotchPreferences::RestingTabs::one,
                             NotchPreferences::NotchOpening::click,
                             NotchPreferences::RestingStyle::strip};
    // Dumping to text and parsing it again makes the round trip go through the serialised form.
    EXPECT_EQ(NotchPreferences::fromJson(json::parse(p.toJson().dump())), p);
}

} // namespace
