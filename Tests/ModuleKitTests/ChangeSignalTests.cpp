/*
 * Tests ChangeSignal, which merges timed facts of four tones into one ordered signal. make() sorts
 * the facts and gives nullopt for an empty list. The first fact sets the signal's tone and text,
 * while since() is the newest timestamp of all facts. visible() keeps only facts that are newer
 * than an acknowledgement time and not expired, and gives nullopt when none are left. pulseSince()
 * looks only at the tones that pulse.
 */
#include "ModuleKit/ChangeSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using Tone = ChangeSignal::Tone;
using Fact = ChangeSignal::Fact;

namespace {

// 10:00 on an arbitrary day.
const Clock::TimePoint kTen = Clock::TimePoint{} + 36000s;

// The offset may be negative, giving times before 10:00.
Clock::TimePoint at(std::chrono::minutes afterTen) {
    return kTen + afterTen;
}

// An absent signal gives an empty list, so visible() results can be compared as lists of IDs.
std::vector<std::string> factIDs(const std::optional<ChangeSignal>& signal) {
    std::vector<std::string> out;
    if (signal) {
        for (const Fact& fact : signal->facts()) {
            out.push_back(fact.id);
        }
    }
    return out;
}

} // namespace

TEST(ChangeSignalTests, EmptyListGivesNoSignal) {
    EXPECT_EQ(ChangeSignal::make({}), std::nullopt);
}

TEST(ChangeSignalTests, ToneRanksBeforeRecencyAndSinceIsTheLatestOfAll) {
    auto signal = ChangeSignal::make({{"info", Tone::info, "Server started", at(5min)},
                                      {"crit", Tone::critical, "Build failed", at(0min)}});
    ASSERT_TRUE(signal);
    // The critical fact comes first although it is five minutes older than the info fact.
    EXPECT_EQ(factIDs(signal), (std::vector<std::string>{"crit", "info"}));
    EXPECT_EQ(signal->tone(), Tone::critical);
    EXPECT_EQ(signal->text(), "Build failed");
    // since() is the newest time among all facts, here the info fact at 10:05, not the time of the
    // leading fact.
    EXPECT_EQ(signal->since(), at(5min));
    EXPECT_EQ(signal->count(), 2u);
}

TEST(ChangeSignalTests, FactOrderIsToneThenNewerThenIDAndOtherwiseStable) {
    auto signal = ChangeSignal::make({
        {"b", Tone::attention, "same instant b", at(0min)},
        {"old", Tone::attention, "older", at(-3min)},
        {"a", Tone::attention, "same instant a", at(0min)},
        {"new", Tone::attention, "newer", at(3min)},
        {"ok", Tone::success, "passed", at(9min)},
        {"dup", Tone::info, "first", at(0min)},
        {"dup", Tone::info, "second", at(0min)},
    });
    // Facts are sorted by tone rank, then newest first, then by ID for the same instant, so "a"
    // comes before "b". Success comes after every attention fact, and info comes last.
    EXPECT_EQ(factIDs(signal), (std::vector<std::string>{"new", "a", "b", "old", "ok", "dup", "dup"}));
    // Two facts with the same tone, instant and ID keep their input order.
    EXPECT_EQ(signal->facts()[5].text, "first");
    EXPECT_EQ(signal->facts()[6].text, "second");
}

TEST(ChangeSignalTests, TonesCarryTheirRankPulseAndExpiry) {
    EXPECT_EQ(allCases<Tone>(), (std::array{Tone::critical, Tone::attention, Tone::success, Tone::info}));
    // The rank follows the allCases order, from 0 for critical to 3 for info.
    EXPECT_EQ(ChangeSignal::rank(Tone::critical), 0);
    EXPECT_EQ(ChangeSignal::rank(Tone::info), 3);
    EXPECT_TRUE(ChangeSignal::pulses(Tone::critical));
    EXPECT_TRUE(ChangeSignal::pulses(Tone::attention));
    EXPECT_FALSE(ChangeSignal::pulses(Tone::success));
    EXPECT_FALSE(ChangeSignal::pulses(Tone::info));
    // Success facts expire after 900 seconds, while critical facts have no expiry.
    EXPECT_EQ(ChangeSignal::expiresUnseen(Tone::success), 900s);
    EXPECT_EQ(ChangeSignal::expiresUnseen(Tone::critical), std::nullopt);
    EXPECT_EQ(fromRaw<Tone>("attention"), Tone::attention);
    // fromRaw matches the exact lowercase text only.
    EXPECT_EQ(fromRaw<Tone>("Attention"), std::nullopt);
}

TEST(ChangeSignalTests, OnlySuccessFactsExpireAndExactlyAtNineHundredSeconds) {
    Fact success{"ok", Tone::success, "Checks passed", kTen};
    EXPECT_FALSE(success.isExpired(kTen + 899s));
    // Expiry starts at exactly 900 seconds, not after it.
    EXPECT_TRUE(success.isExpired(kTen + 900s));
    Fact attention{"ask", Tone::attention, "Needs an answer", kTen};
    // An attention fact never expires, even after 100,000 hours.
    EXPECT_FALSE(attention.isExpired(kTen + 100'000h));

    auto signal = ChangeSignal::make({success, attention});
    // With no acknowledgement, only expiry filters the facts.
    EXPECT_EQ(factIDs(signal->visible(std::nullopt, kTen + 899s)), (std::vector<std::string>{"ask", "ok"}));
    EXPECT_EQ(factIDs(signal->visible(std::nullopt, kTen + 900s)), (std::vector<std::string>{"ask"}));
}

TEST(ChangeSignalTests, AFactIsUnseenOnlyWhenStrictlyNewerThanTheAcknowledgement) {
    auto signal = ChangeSignal::make({{"seen", Tone::attention, "at the look", kTen},
                                      {"unseen", Tone::info, "a second later", kTen + 1s}});
    // A fact stamped exactly at the acknowledgement time counts as seen.
    EXPECT_EQ(factIDs(signal->visible(kTen, kTen + 5s)), (std::vector<std::string>{"unseen"}));
    // An acknowledgement at the newest fact's time hides everything.
    EXPECT_EQ(signal->visible(kTen + 1s, kTen + 5s), std::nullopt);
    // With no acknowledgement and nothing expired, the visible part equals the whole signal.
    EXPECT_EQ(signal->visible(std::nullopt, kTen + 5s), signal);
}

TEST(ChangeSignalTests, VisiblePartIsNothingWhenAllIsSeenOrExpired) {
    auto signal = ChangeSignal::make(
        {{"ok", Tone::success, "passed", kTen}, {"ask", Tone::attention, "question", kTen - 60s}});
    // "ok" has expired at 10:15, and "ask" is older than the acknowledgement, so nothing is left.
    EXPECT_EQ(signal->visible(kTen - 30s, kTen + 900s), std::nullopt);
}

TEST(ChangeSignalTests, PulseSinceFollowsOnlyPulsingFacts) {
    std::vector<Fact> facts{{"ok", Tone::success, "passed", at(5min)},
                            {"info", Tone::info, "note", at(7min)}};
    // Success and info facts never pulse, so there is no pulse time.
    EXPECT_EQ(ChangeSignal::make(facts)->pulseSince(), std::nullopt);
    facts.push_back({"ask", Tone::attention, "question", at(1min)});
    facts.push_back({"old", Tone::critical, "failed", at(0min)});
    // The result is the newest pulsing fact, the attention fact at 10:01. The info fact at 10:07
    // is ignored.
    EXPECT_EQ(ChangeSignal::make(facts)->pulseSince(), at(1min));
}
