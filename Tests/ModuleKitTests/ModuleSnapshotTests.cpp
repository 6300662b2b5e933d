/*
 * Checks ModuleSnapshot's copy helpers, the choice of a primary gauge among a variant set's
 * gauges, and the exact-text conversions between ModuleState or ModuleGroup and their raw strings.
 */
#include "ModuleKit/ModuleSnapshot.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Every gauge shares the label Load; only the id, fraction and emphasis vary between tests.
GaugeMetric gauge(std::string id, double fraction, bool emphasized = false) {
    return GaugeMetric(
        {.id = std::move(id), .label = "Load", .fraction = fraction, .isEmphasized = emphasized});
}

ModuleSnapshot sample() {
    return {.id = "kestovar.cpu",
            .state = ModuleState::active,
            .priority = 30,
            .generatedAt = Clock::TimePoint{} + 100s,
            .ttl = ModuleSnapshot::Seconds(8),
            .variants = {.compact = {"CPU", "42%", "cpu"},
                         .card = CardVariant{"CPU", "4 cores", std::nullopt},
                         .gauges = {gauge("load", 0.42)}},
            .group = ModuleGroup::none};
}

} // namespace

TEST(ModuleSnapshotTests, GroupedAndWithSignalChangeOnlyTheirField) {
    ModuleSnapshot original = sample();

    ModuleSnapshot grouped = original.grouped(ModuleGroup::system);
    EXPECT_EQ(grouped.group, ModuleGroup::system);
    // Resetting the group must make the copy equal to the original again, which shows nothing else
    // changed.
    grouped.group = original.group;
    EXPECT_EQ(grouped, original);

    auto signal =
        ChangeSignal::make({{"hot", ChangeSignal::Tone::attention, "Load is high", Clock::TimePoint{}}});
    ModuleSnapshot signalled = original.withSignal(signal);
    EXPECT_EQ(signalled.variants.signal, signal);
    // Removing the signal gives back the original, so sample() carries no signal.
    EXPECT_EQ(signalled.withSignal(std::nullopt), original);
    EXPECT_EQ(original.variants.withSignal(signal), signalled.variants);
}

TEST(ModuleSnapshotTests, PrimaryGaugePrefersTheFirstEmphasizedThenTheFullestEarliest) {
    SnapshotVariants variants;
    EXPECT_FALSE(variants.primaryGauge());

    // Without emphasis the fullest gauge wins, and the tie at 0.9 goes to the earlier one, b.
    variants.gauges = {gauge("a", 0.2), gauge("b", 0.9), gauge("c", 0.9)};
    EXPECT_EQ(variants.primaryGauge()->id, "b");

    variants.gauges = {gauge("a", 0.2), gauge("b", 0.9), gauge("c", 0.9, true)};
    EXPECT_EQ(variants.primaryGauge()->id, "c");

    // The first emphasized gauge wins even at 0.1 against fuller gauges.
    variants.gauges = {gauge("a", 0.1, true), gauge("b", 0.9), gauge("c", 0.9, true)};
    EXPECT_EQ(variants.primaryGauge()->id, "a");
}

TEST(ModuleSnapshotTests, StatesAndGroupsAreBuiltOnlyFromTheirExactRawTexts) {
    EXPECT_EQ(fromRaw<ModuleState>("unavailable"), ModuleState::unavailable);
    // Raw texts are case-sensitive: Critical and System do not match, and the empty string matches
    // nothing.
    EXPECT_EQ(fromRaw<ModuleState>("Critical"), std::nullopt);
    EXPECT_EQ(rawValue(ModuleState::success), "success");
    EXPECT_EQ(allCases<ModuleState>().size(), 6u);
    EXPECT_EQ(allCases<ModuleState>()[1], ModuleState::active);

    EXPECT_EQ(fromRaw<ModuleGroup>("system"), ModuleGroup::system);
    EXPECT_EQ(fromRaw<ModuleGroup>("System"), std::nullopt);
    EXPECT_EQ(fromRaw<ModuleGroup>(""), std::nullopt);
    EXPECT_EQ(allCases<ModuleGroup>(),
              (std::array{ModuleGroup::agents, ModuleGroup::code, ModuleGroup::none, ModuleGroup::system}));
}
