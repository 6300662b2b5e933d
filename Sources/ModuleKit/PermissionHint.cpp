/*
 * Maps stored integers back to risk levels, and hashes a hint from all four fields operator==
 * compares, so equal hints give equal hashes.
 */
#include "ModuleKit/PermissionHint.h"

#include <string_view>

namespace {

void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T>
std::size_t hashOptional(const std::optional<T>& value) {
    // An absent value hashes to a fixed constant rather than being left out of the mix.
    return value ? std::hash<T>{}(*value) : 0x51ed270b27e3f1a9ULL;
}

} // namespace

// Scans kAllRisks, so 3 or -1 give nothing.
std::optional<PermissionHint::Risk> PermissionHint::riskFromInteger(int value) {
    for (Risk risk : kAllRisks) {
        if (static_cast<int>(risk) == value) {
            return risk;
        }
    }
    return std::nullopt;
}

std::size_t std::hash<PermissionHint>::operator()(const PermissionHint& hint) const noexcept {
    std::size_t seed = 0;
    combine(seed, hashOptional(hint.risk));
    combine(seed, hashOptional(hint.riskReason));
    combine(seed, hashOptional(hint.planSummary));
    // The entry count goes into the seed before the entries themselves.
    combine(seed, hint.optionNotes.size());
    for (const auto& [id, note] : hint.optionNotes) {
        combine(seed, std::hash<int>{}(id));
        combine(seed, std::hash<std::string_view>{}(note));
    }
    return seed;
}
