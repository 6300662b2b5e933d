/*
 * Builds and filters the ordered facts behind a widget's change mark. make refuses an empty list
 * and sorts with precedes, so leading() always has a fact to return. visible drops acknowledged
 * and expired facts and goes back through make, so a filtered signal is again sorted, or absent
 * when nothing is left.
 */
#include "ModuleKit/ChangeSignal.h"

#include "ModuleKit/TextOrder.h"

#include <algorithm>

using namespace std::chrono_literals;

std::optional<ChangeSignal> ChangeSignal::make(std::vector<Fact> facts) {
    if (facts.empty()) {
        return std::nullopt;
    }
    // Facts that precedes cannot tell apart, with equal tone, time and id, keep their input order.
    std::stable_sort(facts.begin(), facts.end(), precedes);
    return ChangeSignal(std::move(facts));
}

int ChangeSignal::rank(Tone tone) {
    // The rank follows the enum's declaration order, from critical at 0 to info at 3.
    return static_cast<int>(tone);
}

bool ChangeSignal::pulses(Tone tone) {
    return tone == Tone::critical || tone == Tone::attention;
}

std::optional<std::chrono::seconds> ChangeSignal::expiresUnseen(Tone tone) {
    // Only success facts expire; every other tone lasts until acknowledged.
    if (tone == Tone::success) {
        return 900s;
    }
    return std::nullopt;
}

bool ChangeSignal::isExpired(Tone tone, Clock::TimePoint since, Clock::TimePoint now) {
    auto lifetime = expiresUnseen(tone);
    // The comparison includes the boundary, so a success fact counts as expired from exactly 900
    // seconds after its `since`.
    return lifetime && now - since >= *lifetime;
}

bool ChangeSignal::Fact::isExpired(Clock::TimePoint now) const {
    return ChangeSignal::isExpired(tone, since, now);
}

bool ChangeSignal::precedes(const Fact& a, const Fact& b) {
    if (rank(a.tone) != rank(b.tone)) {
        return rank(a.tone) < rank(b.tone);
    }
    if (a.since != b.since) {
        return a.since > b.since;
    }
    return TextOrder::less(a.id, b.id);
}

Clock::TimePoint ChangeSignal::since() const {
    // The leading fact is not always the newest: an older critical fact leads a newer info fact,
    // so every fact is scanned.
    auto latest = leading().since;
    for (const Fact& fact : m_facts) {
        latest = std::max(latest, fact.since);
    }
    return latest;
}

std::optional<Clock::TimePoint> ChangeSignal::pulseSince() const {
    std::optional<Clock::TimePoint> latest;
    for (const Fact& fact : m_facts) {
        if (pulses(fact.tone) && (!latest || fact.since > *latest)) {
            latest = fact.since;
        }
    }
    return latest;
}

std::optional<ChangeSignal> ChangeSignal::visible(std::optional<Clock::TimePoint> acknowledgedAt,
                                                  Clock::TimePoint now) const {
    std::vector<Fact> retained;
    for (const Fact& fact : m_facts) {
        // Without an acknowledgement every unexpired fact is kept. A fact whose `since` equals the
        // acknowledgement counts as seen.
        bool isNew = !acknowledgedAt || fact.since > *acknowledgedAt;
        if (isNew && !fact.isExpired(now)) {
            retained.push_back(fact);
        }
    }
    return make(std::move(retained));
}
