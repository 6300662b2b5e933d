#pragma once

#include "ModuleKit/ChangeSignal.h"
#include "ModuleKit/DetailVariant.h"
#include "ModuleKit/GaugeMetric.h"

#include <optional>
#include <string>
#include <vector>

// What the compact bubble shows.
struct CompactVariant {
    std::string title{};
    // The reading shown in the bubble.
    std::string value{};
    // A system symbol drawn beside it.
    std::string symbolName{};

    bool operator==(const CompactVariant&) const = default;
};

struct CardVariant {
    std::string title{};
    std::optional<std::string> subtitle{};
    std::optional<std::string> detail{};

    bool operator==(const CardVariant&) const = default;
};

// Every form in which a module's widget can be drawn.
struct SnapshotVariants {
    CompactVariant compact{};
    std::optional<CardVariant> card{};
    // In the module's order.
    std::vector<GaugeMetric> gauges{};
    std::optional<DetailVariant> detail{};
    std::optional<ChangeSignal> signal{};

    SnapshotVariants withSignal(std::optional<ChangeSignal> newSignal) const;

    // The first emphasized gauge; else the fullest, the earliest on ties;
    // nothing without gauges.
    std::optional<GaugeMetric> primaryGauge() const;

    bool operator==(const SnapshotVariants&) const = default;
};
