#pragma once

#include "KestovarCore/RawEnum.h"

#include <optional>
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
    collapsedFallback,
    noSafeSpace,
    hiddenByUser,
};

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

// The English phrase under which the display name is looked up; absent for
// the two reasons whose display names are fixed texts (`fixedDisplayName`).
constexpr std::optional<std::string_view> displayNameKey(LayoutDecisionReason reason) {
    switch (reason) {
    case LayoutDecisionReason::initialPlacement:
        return "initial position";
    case LayoutDecisionReason::keptForMinimumResidence:
        return "minimum dwell time";
    case LayoutDecisionReason::keptWhilePointerOver:
        return "cursor over the surface";
    case LayoutDecisionReason::currentPlacementUnsafe:
        return "the previous position stopped being safe";
    case LayoutDecisionReason::manuallySelected:
        return "manual position";
    case LayoutDecisionReason::collapsedFallback:
        return "minimal bubble overlapping for lack of free space";
    case LayoutDecisionReason::noSafeSpace:
        return "no safe free space";
    case LayoutDecisionReason::hiddenByUser:
        return "hidden by the user";
    case LayoutDecisionReason::betterCandidate:
    case LayoutDecisionReason::keptByHysteresis:
        break;
    }
    return std::nullopt;
}

// The display names shown as they stand in every interface language.
constexpr std::optional<std::string_view> fixedDisplayName(LayoutDecisionReason reason) {
    switch (reason) {
    case LayoutDecisionReason::betterCandidate:
        return "alternativa claramente melhor";
    case LayoutDecisionReason::keptByHysteresis:
        return "hysteresis evitou uma troca marginal";
    default:
        return std::nullopt;
    }
}
