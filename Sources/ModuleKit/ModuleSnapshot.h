#pragma once

#include "ModuleKit/ChangeSignal.h"
#include "ModuleKit/ModuleGroup.h"
#include "ModuleKit/ModuleState.h"
#include "ModuleKit/SnapshotVariants.h"

#include "KestovarCore/Clock.h"

#include <chrono>
#include <optional>
#include <string>

// What a module's widget should show now; replaced whole on every answer.
struct ModuleSnapshot {
    using Seconds = std::chrono::duration<double>;

    std::string id{};
    ModuleState state = ModuleState::quiet;
    // Urgency within the state; 0…100 counts, clamped when ranking, not here.
    int priority = 0;
    Clock::TimePoint generatedAt{};
    // How long after `generatedAt` the snapshot stays valid; absent: forever.
    std::optional<Seconds> ttl{};
    SnapshotVariants variants{};
    // Overwritten by the bus with the module's own group.
    ModuleGroup group = ModuleGroup::none;

    ModuleSnapshot grouped(ModuleGroup newGroup) const;
    ModuleSnapshot withSignal(std::optional<ChangeSignal> signal) const;

    // Older than `ttl` at `now`; a snapshot exactly `ttl` old is still valid.
    bool isExpired(Clock::TimePoint now) const;

    bool operator==(const ModuleSnapshot&) const = default;
};
