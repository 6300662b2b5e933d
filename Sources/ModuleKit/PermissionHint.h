#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

// A short on-device hint shown beside a pending request: how risky allowing it
// is and why, what a plan sets out to do, and what each option of a question
// implies. Compared by value so an unchanged hint does not redraw the card.
struct PermissionHint {
    // Ordered by the stored integer; the producer keeps the higher of the
    // rule-based floor and the model's rating.
    enum class Risk : int { low = 0, medium = 1, high = 2 };

    static constexpr std::array kAllRisks{Risk::low, Risk::medium, Risk::high};

    // The level stored as `value`; nothing for any other integer.
    static std::optional<Risk> riskFromInteger(int value);

    std::optional<Risk> risk;
    std::optional<std::string> riskReason;
    std::optional<std::string> planSummary;
    std::map<int, std::string> optionNotes; // keyed by option id, counted from 1

    // A reason without a risk level shows nothing, so it counts as empty.
    bool isEmpty() const { return !risk && !planSummary && optionNotes.empty(); }

    bool operator==(const PermissionHint&) const = default;
};

template <>
struct std::hash<PermissionHint> {
    std::size_t operator()(const PermissionHint& hint) const noexcept;
};
