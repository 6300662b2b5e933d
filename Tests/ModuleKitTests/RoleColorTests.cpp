/*
 * Tests RoleColor lookup. Raw text must match exactly, and eight cases end with cyan.
 * roleColorFromName ignores letter case under Unicode rules, but it rejects unknown names,
 * surrounding spaces, a null name and invalid UTF-8.
 */
#include "ModuleKit/RoleColor.h"

#include <gtest/gtest.h>

TEST(RoleColorTests, RawValueMatchesExactly) {
    EXPECT_EQ(fromRaw<RoleColor>("cyan"), RoleColor::cyan);
    EXPECT_EQ(fromRaw<RoleColor>("Cyan"), std::nullopt);
    EXPECT_EQ(rawValue(RoleColor::purple), "purple");
    EXPECT_EQ(allCases<RoleColor>().size(), 8u);
    EXPECT_EQ(allCases<RoleColor>().back(), RoleColor::cyan);
}

TEST(RoleColorTests, NameIgnoresLetterCase) {
    EXPECT_EQ(roleColorFromName("Cyan"), RoleColor::cyan);
    EXPECT_EQ(roleColorFromName("ORANGE"), RoleColor::orange);
    // KELVIN SIGN lower-cases to "k".
    EXPECT_EQ(roleColorFromName("PIN\u212a"), RoleColor::pink);
    EXPECT_EQ(roleColorFromName("magenta"), std::nullopt);
    EXPECT_EQ(roleColorFromName(""), std::nullopt);
    EXPECT_EQ(roleColorFromName(" red"), std::nullopt);
    EXPECT_EQ(roleColorFromName(std::nullopt), std::nullopt);
    // The literal is split so the hex escape \xff ends there; otherwise "ed" would be read as more
    // hex digits.
    EXPECT_EQ(roleColorFromName(std::string_view("r\xff"
                                                 "ed")),
              std::nullopt);
}
