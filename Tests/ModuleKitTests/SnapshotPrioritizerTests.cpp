/*
 * Tests how SnapshotPrioritizer scores and ranks ModuleSnapshot values. The score is the state's
 * weight times 1000 plus the priority clamped to 0 through 100. rank drops expired snapshots and
 * sorts by score, then by newer generatedAt, then by id compared as Unicode scalar values after
 * composition, and keeps input order on full ties. isExpired uses the same rule as rank.
 */
#include "ModuleKit/SnapshotPrioritizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// kNow is exactly 1,000,000 s past the clock's start, so the "forever" snapshot at kNow -
// 1'000'000s lands on that start rather than before it.
const Clock::TimePoint kNow = Clock::TimePoint{} + 1'000'000s;

// Only the fields the prioritizer reads vary. A ttl of nullopt means the snapshot never expires.
ModuleSnapshot snapshot(std::string id, ModuleState state, int priority, Clock::TimePoint generatedAt = kNow,
                        std::optional<ModuleSnapshot::Seconds> ttl = std::nullopt) {
    return {.id = std::move(id),
            .state = state,
            .priority = priority,
            .generatedAt = generatedAt,
            .ttl = ttl,
            .variants = {.compact = {"Title", "1", "cpu"}}};
}

std::vector<std::string> ids(const std::vector<ModuleSnapshot>& snapshots) {
    std::vector<std::string> out;
    for (const auto& s : snapshots) {
        out.push_back(s.id);
    }
    return out;
}

struct ScoreCase {
    const char* name;
    ModuleState state;
    int priority;
    int score;
};

class SnapshotScoreTests : public testing::TestWithParam<ScoreCase> {};

} // namespace

// For example, critical with priority 0 scores 5 × 1000 + 0 = 5000, and quiet with 250 scores 1000
// + 100. Because unavailable weighs 0, even a priority of 2e9 scores just 100.
TEST_P(SnapshotScoreTests, PriorityIsClampedIntoTheBandOfItsState) {
    const ScoreCase& c = GetParam();
    ModuleSnapshot s = snapshot("m", c.state, c.priority);
    EXPECT_EQ(SnapshotPrioritizer{}.score(s), c.score);
    EXPECT_EQ(s.priority, c.priority) << "the stored priority is not clamped";
}

INSTANTIATE_TEST_SUITE_P(Bands, SnapshotScoreTests,
                         testing::Values(ScoreCase{"criticalZero", ModuleState::critical, 0, 5000},
                                         ScoreCase{"criticalFull", ModuleState::critical, 100, 5100},
                                         ScoreCase{"attentionFull", ModuleState::attention, 100, 4100},
                                         ScoreCase{"activeZero", ModuleState::active, 0, 3000},
                                         ScoreCase{"successFull", ModuleState::success, 100, 2100},
                                         ScoreCase{"quietNegative", ModuleState::quiet, -7, 1000},
                                         ScoreCase{"quietOverFull", ModuleState::quiet, 250, 1100},
                                         ScoreCase{"unavailableFull", ModuleState::unavailable, 100, 100},
                                         ScoreCase{"unavailableHuge", ModuleState::unavailable, 2'000'000'000,
                                                   100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Quiet weighs 1, below success at 2 and active at 3, so the weights cannot come from the order in
// which the states are declared.
TEST(SnapshotPrioritizerTests, StateWeightsFollowTheTableNotTheDeclarationOrder) {
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::quiet), 1);
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::active), 3);
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::success), 2);
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::attention), 4);
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::critical), 5);
    EXPECT_EQ(SnapshotPrioritizer::stateWeight(ModuleState::unavailable), 0);
}

// Critical with priority 0 scores 5000 and beats attention with priority 100 at 4100, so a
// priority cannot lift a snapshot past a higher state.
TEST(SnapshotPrioritizerTests, StateDecidesBeforePriority) {
    auto ranked = SnapshotPrioritizer{}.rank(
        {
            snapshot("unavailable", ModuleState::unavailable, 100),
            snapshot("success", ModuleState::success, 100),
            snapshot("attention", ModuleState::attention, 100),
            snapshot("quiet", ModuleState::quiet, 0),
            snapshot("active", ModuleState::active, 0),
            snapshot("critical", ModuleState::critical, 0),
        },
        kNow);
    EXPECT_EQ(ids(ranked), (std::vector<std::string>{"critical", "attention", "active", "success", "quiet",
                                                     "unavailable"}));
}

// A snapshot expires only when its age is strictly greater than its ttl. An age of exactly 10 s
// stays, while 10.5 s is dropped even for a critical snapshot. A snapshot from the future has a
// negative age and stays. All survivors score 1000, so they are ordered newest first.
TEST(SnapshotPrioritizerTests, TimeToLiveDropsOnlySnapshotsOlderThanIt) {
    auto ranked = SnapshotPrioritizer{}.rank(
        {
            snapshot("exactly", ModuleState::quiet, 0, kNow - 10s, 10s),
            snapshot("overdue", ModuleState::critical, 100, kNow - 10500ms, 10s),
            snapshot("future", ModuleState::quiet, 0, kNow + 60s, 1s),
            snapshot("forever", ModuleState::quiet, 0, kNow - 1'000'000s),
        },
        kNow);
    EXPECT_EQ(ids(ranked), (std::vector<std::string>{"future", "exactly", "forever"}));
}

TEST(SnapshotPrioritizerTests, IsExpiredAgreesWithTheRanking) {
    EXPECT_FALSE(snapshot("a", ModuleState::quiet, 0, kNow - 10s, 10s).isExpired(kNow));
    EXPECT_TRUE(snapshot("a", ModuleState::quiet, 0, kNow - 10500ms, 10s).isExpired(kNow));
    EXPECT_FALSE(snapshot("a", ModuleState::quiet, 0, kNow + 20s, 10s).isExpired(kNow));
    EXPECT_FALSE(snapshot("a", ModuleState::quiet, 0, kNow - 1'000'000s).isExpired(kNow));
}

// All four score 3040. zzz is newest and goes first, aaa is oldest and goes last, and cpu and
// memory share a time, so their ids decide.
TEST(SnapshotPrioritizerTests, EqualScoresGoToTheNewerSnapshotThenTheLowerID) {
    auto ranked = SnapshotPrioritizer{}.rank(
        {
            snapshot("kestovar.memory", ModuleState::active, 40),
            snapshot("kestovar.cpu", ModuleState::active, 40),
            snapshot("kestovar.zzz", ModuleState::active, 40, kNow + 1s),
            snapshot("kestovar.aaa", ModuleState::active, 40, kNow - 1s),
        },
        kNow);
    EXPECT_EQ(ids(ranked),
              (std::vector<std::string>{"kestovar.zzz", "kestovar.cpu", "kestovar.memory", "kestovar.aaa"}));
}

// b's 250 is clamped to 100, which ties with a; a is newer and goes first.
TEST(SnapshotPrioritizerTests, ClampedPrioritiesTieAndFallThroughToRecency) {
    auto ranked = SnapshotPrioritizer{}.rank(
        {snapshot("b", ModuleState::quiet, 250, kNow - 1s), snapshot("a", ModuleState::quiet, 100, kNow)},
        kNow);
    EXPECT_EQ(ids(ranked), (std::vector<std::string>{"a", "b"}));
}

// The two differ only in the compact value, which is no sort key, so the ranking keeps the order
// they were given in.
TEST(SnapshotPrioritizerTests, FullTiesKeepTheirInputOrder) {
    ModuleSnapshot first = snapshot("same", ModuleState::quiet, 5);
    ModuleSnapshot second = first;
    second.variants.compact.value = "2";
    auto ranked = SnapshotPrioritizer{}.rank({first, second}, kNow);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0], first);
    EXPECT_EQ(ranked[1], second);
}

TEST(SnapshotPrioritizerTests, IDsCompareByScalarValuesAfterComposition) {
    // "é" composed sorts like U+00E9, after "f"; the decomposed form is the same id.
    auto ranked = SnapshotPrioritizer{}.rank(
        {snapshot("caf\u00e9", ModuleState::quiet, 0), snapshot("cafe\u0301x", ModuleState::quiet, 0),
         snapshot("caff", ModuleState::quiet, 0), snapshot("Cafe", ModuleState::quiet, 0)},
        kNow);
    // "Cafe" comes first because an uppercase letter has a lower value. "caff" sorts before "café"
    // because f is below U+00E9. The decomposed form composes to "caféx", which extends "café" and
    // so comes last.
    EXPECT_EQ(ids(ranked), (std::vector<std::string>{"Cafe", "caff", "caf\u00e9", "cafe\u0301x"}));
}

TEST(SnapshotPrioritizerTests, EmptyInputGivesAnEmptyList) {
    // Ranking an empty list at kNow gives an empty list.
    EXPECT_TRUE(SnapshotPrioritizer{}.rank({}, kNow).empty());
}
