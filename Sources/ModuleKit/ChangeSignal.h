#pragma once

#include "KestovarCore/Clock.h"
#include "KestovarCore/RawEnum.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// News to mark on a widget: one or more timed facts, most urgent first.
// Never empty; the facts are always kept in fact order.
class ChangeSignal {
public:
    // Most to least urgent.
    enum class Tone { critical, attention, success, info };

    struct Fact {
        std::string id{};
        Tone tone = Tone::info;
        // One line saying what changed.
        std::string text{};
        Clock::TimePoint since{};

        bool isExpired(Clock::TimePoint now) const;

        bool operator==(const Fact&) const = default;
    };

    // Nothing for an empty list.
    static std::optional<ChangeSignal> make(std::vector<Fact> facts);

    // Lower is more urgent.
    static int rank(Tone tone);
    static bool pulses(Tone tone);
    // How long after its `since` a fact of this tone stops counting, seen or not.
    static std::optional<std::chrono::seconds> expiresUnseen(Tone tone);
    static bool isExpired(Tone tone, Clock::TimePoint since, Clock::TimePoint now);
    // Stable order: tone rank, then newer first, then ascending id.
    static bool precedes(const Fact& a, const Fact& b);

    const std::vector<Fact>& facts() const { return m_facts; }
    const Fact& leading() const { return m_facts.front(); }
    Tone tone() const { return leading().tone; }
    const std::string& text() const { return leading().text; }
    // The latest `since` of all facts.
    Clock::TimePoint since() const;
    // The latest `since` among pulsing facts; the surfaces pulse once per newer value.
    std::optional<Clock::TimePoint> pulseSince() const;
    std::size_t count() const { return m_facts.size(); }

    // The facts not yet seen: unexpired and strictly newer than the acknowledgement.
    std::optional<ChangeSignal> visible(std::optional<Clock::TimePoint> acknowledgedAt,
                                        Clock::TimePoint now) const;

    bool operator==(const ChangeSignal&) const = default;

private:
    explicit ChangeSignal(std::vector<Fact> facts) : m_facts(std::move(facts)) {}

    std::vector<Fact> m_facts;
};

template <>
struct RawCases<ChangeSignal::Tone> {
    static constexpr std::array kCases{
        std::pair{ChangeSignal::Tone::critical, std::string_view{"critical"}},
        std::pair{ChangeSignal::Tone::attention, std::string_view{"attention"}},
        std::pair{ChangeSignal::Tone::success, std::string_view{"success"}},
        std::pair{ChangeSignal::Tone::info, std::string_view{"info"}},
    };
};
