/*
 * Turns each layout decision reason into the short text shown to the user, most of them through
 * the string table in the current interface language. The switch names every enumerator, so a new
 * reason also needs a case here or it reaches the empty return below.
 */
#include "KestovarCore/LayoutDecisionReason.h"

#include "KestovarCore/Strings.h"

std::string displayName(LayoutDecisionReason reason) {
    switch (reason) {
    case LayoutDecisionReason::initialPlacement:
        return KestovarCore::t("initial position");
    case LayoutDecisionReason::betterCandidate:
        return "alternativa claramente melhor";
    case LayoutDecisionReason::keptForMinimumResidence:
        return KestovarCore::t("minimum dwell time");
    case LayoutDecisionReason::keptByHysteresis:
        return "hysteresis evitou uma troca marginal";
    case LayoutDecisionReason::keptWhilePointerOver:
        return KestovarCore::t("cursor over the surface");
    case LayoutDecisionReason::currentPlacementUnsafe:
        return KestovarCore::t("the previous position stopped being safe");
    case LayoutDecisionReason::manuallySelected:
        return KestovarCore::t("manual position");
    case LayoutDecisionReason::collapsedFallback:
        return KestovarCore::t("minimal bubble overlapping for lack of free space");
    case LayoutDecisionReason::noSafeSpace:
        return KestovarCore::t("no safe free space");
    case LayoutDecisionReason::hiddenByUser:
        return KestovarCore::t("hidden by the user");
    }
    // Reached only for a value outside the enumerators, for example one cast from an integer; the
    // caller then gets an empty text.
    return {};
}
