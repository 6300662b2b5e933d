/*
 * Checks WindowEntryRules, whose snapshot either rejects a WindowListEntry or turns it into a
 * WindowSnapshot. An entry is kept only when it has a number, owner PID, owner name, layer and
 * bounds, belongs to another process, sits on layer 0, is at least 80 by 60, has alpha above 0.05
 * and is not marked off screen. apply runs snapshot over a list and picks the active window from
 * the frontmost process.
 */
#include "WindowObservation/WindowEntryRules.h"

#include <gtest/gtest.h>

namespace {

// The PID passed as our own process; entries owned by it are always dropped.
constexpr std::int32_t kOwnPID = 100;

// An entry that passes every rule; the table cases each break exactly one rule.
WindowListEntry ordinary() {
    return WindowListEntry{.number = 7,
                           .ownerPID = 200,
                           .ownerName = "Editor",
                           .layer = 0,
                           .bounds = Rect{10, 20, 800, 600},
                           .alpha = std::nullopt,
                           .isOnScreen = std::nullopt};
}

struct RuleCase {
    const char* name;
    WindowListEntry entry;
    bool kept;
};

// Copies the ordinary entry and lets the lambda change one field, so each case differs from it in
// a single way.
WindowListEntry with(auto change) {
    WindowListEntry entry = ordinary();
    change(entry);
    return entry;
}

const RuleCase kCases[] = {
    {"Ordinary", ordinary(), true},
    {"NoNumber", with([](auto& e) { e.number.reset(); }), false},
    {"NoOwnerPID", with([](auto& e) { e.ownerPID.reset(); }), false},
    {"NoOwnerName", with([](auto& e) { e.ownerName.reset(); }), false},
    {"NoLayer", with([](auto& e) { e.layer.reset(); }), false},
    {"NoBounds", with([](auto& e) { e.bounds.reset(); }), false},
    {"OwnProcess", with([](auto& e) { e.ownerPID = kOwnPID; }), false},
    {"FloatingLayer", with([](auto& e) { e.layer = 3; }), false},
    {"BelowLayer", with([](auto& e) { e.layer = -1; }), false},
    {"Exactly80By60", with([](auto& e) {
         e.bounds = Rect{0, 0, 80, 60};
     }),
     true},
    {"Narrower", with([](auto& e) {
         e.bounds = Rect{0, 0, 79.5, 600};
     }),
     false},
    {"Lower", with([](auto& e) {
         e.bounds = Rect{0, 0, 800, 59.9};
     }),
     false},
    {"NegativeSizeIsStandardised", with([](auto& e) {
         // Negative sizes are flipped before the size check. {900, 700, -800, -600} becomes origin
         // {100, 100} with size 800×600.
         e.bounds = Rect{900, 700, -800, -600};
     }),
     true},
    {"AlphaAtThreshold", with([](auto& e) { e.alpha = 0.05; }), false},
    {"AlphaAboveThreshold", with([](auto& e) { e.alpha = 0.06; }), true},
    {"NotOnScreen", with([](auto& e) { e.isOnScreen = false; }), false},
    {"OnScreen", with([](auto& e) { e.isOnScreen = true; }), true},
};

class WindowEntryRuleTests : public testing::TestWithParam<RuleCase> {};

} // namespace

TEST_P(WindowEntryRuleTests, KeepsOnlyOrdinaryVisibleWindowsOfOthers) {
    EXPECT_EQ(WindowEntryRules::snapshot(GetParam().entry, kOwnPID).has_value(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Entries, WindowEntryRuleTests, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowEntryRulesTests, BuildsAListRecord) {
    WindowListEntry entry = ordinary();
    entry.alpha = 0.5;
    entry.bounds = Rect{900, 700, -800, -600};
    // A missing isOnScreen becomes true and isFocused starts false. Title, role and subrole stay
    // absent, and the source is coreGraphics.
    EXPECT_EQ(WindowEntryRules::snapshot(entry, kOwnPID),
              (WindowSnapshot{
                  .id = 7,
                  .ownerPID = 200,
                  .ownerName = "Editor",
                  .title = std::nullopt,
                  .frame = {100, 100, 800, 600},
                  .layer = 0,
                  .alpha = 0.5,
                  .isOnScreen = true,
                  .isFocused = false,
                  .isMinimized = false,
                  .isFullScreen = false,
                  .role = std::nullopt,
                  .subrole = std::nullopt,
                  .observationSource = WindowObservationSource::coreGraphics,
              }));
    EXPECT_EQ(WindowEntryRules::snapshot(entry, kOwnPID)->alpha, 0.5);
}

TEST(WindowEntryRulesTests, AMissingAlphaCountsAsOpaque) {
    // With no alpha at all, the window passes the alpha rule and its snapshot reports 1.
    EXPECT_EQ(WindowEntryRules::snapshot(ordinary(), kOwnPID)->alpha, 1);
}

TEST(WindowEntryRulesTests, TheActiveWindowIsTheFrontmostOfTheFrontmostProcess) {
    auto other = ordinary();
    auto tiny = with([](auto& e) { e.number = 1, e.ownerPID = 300, e.bounds = Rect{0, 0, 20, 20}; });
    auto first = with([](auto& e) { e.number = 2, e.ownerPID = 300; });
    auto second = with([](auto& e) { e.number = 3, e.ownerPID = 300; });
    // The 20×20 window is filtered out first, so the active window is id 2, the first kept window
    // of PID 300, and not id 1. The list keeps input order with id 7 first. The active window is
    // not marked focused.
    const auto result = WindowEntryRules::apply({other, tiny, first, second}, 300, kOwnPID);
    ASSERT_EQ(result.windows.size(), 3u);
    EXPECT_EQ(result.windows[0].id, 7u);
    ASSERT_TRUE(result.activeWindow);
    EXPECT_EQ(result.activeWindow->id, 2u);
    EXPECT_FALSE(result.activeWindow->isFocused);
}

TEST(WindowEntryRulesTests, NoActiveWindowWithoutAFrontmostProcessOrWhenItIsOurs) {
    // There is no active window when no frontmost PID is given, or when the frontmost PID is our
    // own. In the second case our own window is also dropped from the list.
    EXPECT_FALSE(WindowEntryRules::apply({ordinary()}, std::nullopt, kOwnPID).activeWindow);
    const auto own = with([](auto& e) { e.ownerPID = kOwnPID; });
    const auto result = WindowEntryRules::apply({own, ordinary()}, kOwnPID, kOwnPID);
    EXPECT_FALSE(result.activeWindow);
    EXPECT_EQ(result.windows.size(), 1u);
}
