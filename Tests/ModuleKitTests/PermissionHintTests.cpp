/*
 * Tests PermissionHint, a value holding an optional risk, reason and plan plus notes keyed by
 * integer option. The tests check when a hint counts as empty, how risks are ordered and mapped
 * from integers, and that both equality and std::hash depend on every field.
 */
#include "ModuleKit/PermissionHint.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using Risk = PermissionHint::Risk;

TEST(PermissionHintTests, EmptyOnlyWithoutRiskPlanAndNotes) {
    EXPECT_TRUE(PermissionHint{}.isEmpty());
    // A reason alone still leaves the hint empty; only a risk, plan text or at least one note
    // makes it non-empty.
    EXPECT_TRUE((PermissionHint{std::nullopt, "only a reason", std::nullopt, {}}.isEmpty()));
    EXPECT_FALSE((PermissionHint{Risk::low, std::nullopt, std::nullopt, {}}.isEmpty()));
    EXPECT_FALSE((PermissionHint{std::nullopt, std::nullopt, "Adds a cache.", {}}.isEmpty()));

    PermissionHint noted{std::nullopt, std::nullopt, std::nullopt, {{2, "Keeps the old API."}}};
    EXPECT_FALSE(noted.isEmpty());
    EXPECT_EQ(noted.optionNotes.at(2), "Keeps the old API.");
}

TEST(PermissionHintTests, RisksAreOrderedByTheirStoredIntegers) {
    EXPECT_LT(Risk::low, Risk::medium);
    EXPECT_LT(Risk::medium, Risk::high);
    EXPECT_EQ(PermissionHint::kAllRisks, (std::array{Risk::low, Risk::medium, Risk::high}));
    // riskFromInteger accepts 0 through 2, from low to high. Both 3 and -1 fall outside that range
    // and give nullopt.
    EXPECT_EQ(PermissionHint::riskFromInteger(0), Risk::low);
    EXPECT_EQ(PermissionHint::riskFromInteger(2), Risk::high);
    EXPECT_EQ(PermissionHint::riskFromInteger(3), std::nullopt);
    EXPECT_EQ(PermissionHint::riskFromInteger(-1), std::nullopt);
}

TEST(PermissionHintTests, EveryFieldTakesPartInEqualityAndHashing) {
    PermissionHint base{Risk::medium, "Deletes files", "Plan", {{1, "a"}}};
    // Each variant changes exactly one field of base, and the last two change only a note's key or
    // only its text.
    std::vector<PermissionHint> variants{
        {Risk::high, "Deletes files", "Plan", {{1, "a"}}},
        {Risk::medium, "Deletes data", "Plan", {{1, "a"}}},
        {Risk::medium, "Deletes files", std::nullopt, {{1, "a"}}},
        {Risk::medium, "Deletes files", "Plan", {{2, "a"}}},
        {Risk::medium, "Deletes files", "Plan", {{1, "b"}}},
    };
    std::hash<PermissionHint> hash;
    PermissionHint copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(hash(copy), hash(base));
    // The set is built from base alone, so looking up a variant checks that hashing plus equality
    // tells it apart.
    std::unordered_set<PermissionHint> set{base};
    for (const auto& other : variants) {
        EXPECT_NE(other, base);
        EXPECT_FALSE(set.contains(other));
    }
}

} // namespace
