/*
 * Tests the shared vocabulary of the placement enums. allCases gives the cases in a fixed order,
 * and rawValue and fromRaw convert between a case and its exact name. The JSON coding is that same
 * string, and displayName gives the display text. Also tests equality of SurfacePlacement and
 * LayoutDecision.
 */
#include "KestovarCore/LayoutDecision.h"
#include "KestovarCore/PlacementMode.h"
#include "KestovarCore/SurfaceKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlacementModeTests, RawStringsAreTheCaseNamesInPickerOrder) {
    // The order of allCases is the order the picker shows, so reordering the cases changes the UI.
    const auto cases = allCases<PlacementMode>();
    std::vector<std::string> raws;
    for (PlacementMode mode : cases) {
        raws.emplace_back(rawValue(mode));
        // Every case must survive a round trip through its raw string.
        EXPECT_EQ(fromRaw<PlacementMode>(rawValue(mode)), mode);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"automatic", "leftRail", "rightRail", "topIsland",
                                              "floatingChip", "hidden"}));
}

TEST(PlacementModeTests, RawStringsMatchCaseSensitively) {
    EXPECT_EQ(fromRaw<PlacementMode>("floatingChip"), PlacementMode::floatingChip);
    EXPECT_EQ(fromRaw<PlacementMode>("floatingchip"), std::nullopt);
    EXPECT_EQ(fromRaw<PlacementMode>("FloatingChip"), std::nullopt);
    EXPECT_EQ(fromRaw<PlacementMode>(""), std::nullopt);
}

TEST(PlacementModeTests, JsonCodingIsTheRawString) {
    EXPECT_EQ(rawJson(PlacementMode::rightRail), nlohmann::json("rightRail"));
    EXPECT_EQ(fromRawJson<PlacementMode>(nlohmann::json("topIsland")), PlacementMode::topIsland);
    // JSON that is not a string decodes to nullopt instead of failing.
    EXPECT_EQ(fromRawJson<PlacementMode>(nlohmann::json(3)), std::nullopt);
    EXPECT_EQ(fromRawJson<PlacementMode>(nlohmann::json(nullptr)), std::nullopt);
}

TEST(SurfaceKindTests, OrderRawStringsAndFixedNames) {
    EXPECT_EQ(allCases<SurfaceKind>(), (std::array{SurfaceKind::topIsland, SurfaceKind::leftRail,
                                                   SurfaceKind::rightRail, SurfaceKind::floatingChip}));
    EXPECT_EQ(rawValue(SurfaceKind::leftRail), "leftRail");
    EXPECT_EQ(fromRawJson<SurfaceKind>(nlohmann::json("floatingChip")), SurfaceKind::floatingChip);
    EXPECT_EQ(displayName(SurfaceKind::topIsland), "Top island");
    EXPECT_EQ(displayName(SurfaceKind::leftRail), "Rail esquerdo");
    EXPECT_EQ(displayName(SurfaceKind::rightRail), "Rail direito");
    EXPECT_EQ(displayName(SurfaceKind::floatingChip), "Chip");
}

// Fields in order: displayID, kind, frame, confidence, isOcclusionFree.
SurfacePlacement chip() {
    return {"1", SurfaceKind::floatingChip, {1200, 40, 280, 280}, 0.75, true};
}

TEST(SurfacePlacementTests, EveryFieldCountsExactly) {
    EXPECT_EQ(chip(), chip());
    SurfacePlacement other = chip();
    // Confidence is compared exactly, with no tolerance.
    other.confidence = 0.7500001;
    EXPECT_NE(chip(), other);
    other = chip();
    other.frame.width += 0.25;
    EXPECT_NE(chip(), other);
    other = chip();
    other.displayID = "2";
    EXPECT_NE(chip(), other);
    other = chip();
    other.kind = SurfaceKind::rightRail;
    EXPECT_NE(chip(), other);
    other = chip();
    other.isOcclusionFree = false;
    EXPECT_NE(chip(), other);
}

TEST(LayoutDecisionTests, DecisionsWithoutPlacementCompareReasonAndCounts) {
    // Fields in order: optional placement, reason, then two counts. Each of them takes part in
    // equality.
    const LayoutDecision none{std::nullopt, LayoutDecisionReason::noSafeSpace, 0, 2};
    EXPECT_EQ(none, (LayoutDecision{std::nullopt, LayoutDecisionReason::noSafeSpace, 0, 2}));
    EXPECT_NE(none, (LayoutDecision{chip(), LayoutDecisionReason::noSafeSpace, 0, 2}));
    EXPECT_NE(none, (LayoutDecision{std::nullopt, LayoutDecisionReason::hiddenByUser, 0, 2}));
    EXPECT_NE(none, (LayoutDecision{std::nullopt, LayoutDecisionReason::noSafeSpace, 1, 2}));
    EXPECT_NE(none, (LayoutDecision{std::nullopt, LayoutDecisionReason::noSafeSpace, 0, 3}));
}

TEST(LayoutDecisionReasonTests, RawStringsAndNames) {
    const auto cases = allCases<LayoutDecisionReason>();
    // There are exactly ten reasons; the first and last raw names are fixed.
    ASSERT_EQ(cases.size(), 10u);
    EXPECT_EQ(rawValue(cases[0]), "initialPlacement");
    EXPECT_EQ(rawValue(cases[9]), "hiddenByUser");
    for (LayoutDecisionReason reason : cases) {
        EXPECT_EQ(fromRaw<LayoutDecisionReason>(rawValue(reason)), reason);
    }
    EXPECT_EQ(fromRaw<LayoutDecisionReason>("InitialPlacement"), std::nullopt);
}

} // namespace
