/*
 * Copy-and-change helpers for a snapshot, and its expiry test against a clock time.
 */
#include "ModuleKit/ModuleSnapshot.h"

ModuleSnapshot ModuleSnapshot::grouped(ModuleGroup newGroup) const {
    ModuleSnapshot copy = *this;
    copy.group = newGroup;
    return copy;
}

// Passing nothing clears any signal the variants held before.
ModuleSnapshot ModuleSnapshot::withSignal(std::optional<ChangeSignal> signal) const {
    ModuleSnapshot copy = *this;
    copy.variants.signal = std::move(signal);
    return copy;
}

bool ModuleSnapshot::isExpired(Clock::TimePoint now) const {
    return ttl && Seconds(now - generatedAt) > *ttl;
}
