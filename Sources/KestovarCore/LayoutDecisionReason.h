/*
 * Lists the reasons a layout decision can report, pairs each with a raw name through RawCases so
 * it can be converted to and from text, and declares displayName for the wording the user sees.
 */
#pragma once

#include "KestovarCore/RawEnum.h"

#include <string>
#include <string_view>

// Why a layout decision placed what it placed. Never persisted.
enum class LayoutDecisionReason {
    initialPlacement,
    betterCandidate,
    keptForMinimumResidence,
    keptByHysteresis,
    keptWhilePointerOver,
    currentPlacementUnsafe,
    manuallySelected,
    // Its display text says a minimal bubble is still shown overlapping other content; noSafeSpace
    // carries no such claim.
    collapsedFallback,
    noSafeSpace,
    hiddenByUser,
};

// One pair per enumerator, each raw name spelled exactly like the enumerator; a new reason needs
// its pair here as well as its case in displayName.
template <>
struct RawCases<LayoutDecisionReason> {
    static constexpr std::array kCases{
        std::pair{LayoutDecisionReason::initialPlacement, std::string_view{"initialPlacement"}},
        std::pair{LayoutDecisionReason::betterCandidate, std::string_view{"betterCandidate"}},
        std::pair{LayoutDecisionReason::keptForMinimumResidence, std::string_view{"keptForMinimumResidence"}},
        std::pair{LayoutDecisionReason::keptByHysteresis, std::string_view{"keptByHysteresis"}},
        std::pair{LayoutDecisionReason::keptWhilePointerOver, std::string_view{"keptWhilePointerOver"}},
        std::pair{LayoutDecisionReason::currentPlacementUnsafe, std::string_view{"currentPlacementUnsafe"}},
        std::pair{LayoutDecisionReason::manuallySelected, std::string_view{"manuallySelected"}},
        std::pair{LayoutDecisionReason::collapsedFallback, std::string_view{"collapsedFallback"}},
        std::pair{LayoutDecisionReason::noSafeSpace, std::string_view{"noSafeSpace"}},
        std::pair{LayoutDecisionReason::hiddenByUser, std::string_view{"hiddenByUser"}},
    };
};

// Follows the interface language, except for `betterCandidate` and
// `keptByHysteresis`, whose names are fixed texts.
std::string displayName(LayoutDecisionReason reason);
