/*
 * Picks a display's placement from a plan by rules tested in a fixed order; the first that applies
 * wins. The order is: hidden mode, pointer over a held surface, no candidates, a best candidate
 * that is not occlusion-free, a fixed mode, no held placement, no matching candidate, already
 * best, minimum residence, then the score margin. The front of plan.candidates is taken as the
 * best, which relies on SpatialEngine::makePlan sorting by score. The held placement is first
 * mapped to its nearest candidate, and later rules compare that candidate with the best.
 */
#include "SpatialEngine/PlacementStabilizer.h"

#include <cmath>
#include <limits>

LayoutDecision PlacementStabilizer::decide(const SpatialPlan& plan, PlacementMode mode,
                                           const std::optional<SurfacePlacement>& previousPlacement,
                                           std::optional<Clock::TimePoint> previousPlacementSince,
                                           bool isPointerOverSurface, Clock::TimePoint now) const {
    // Every decision reports the plan's counts, whichever rule applies.
    const auto decision = [&](std::optional<SurfacePlacement> placement, LayoutDecisionReason reason) {
        // The counts come from the plan even when a rule returns before the plan is used.
        return LayoutDecision{std::move(placement), reason, static_cast<int>(plan.candidates.size()),
                              static_cast<int>(plan.freeRegions.size())};
    };
    using Reason = LayoutDecisionReason;

    if (mode == PlacementMode::hidden) {
        return decision(std::nullopt, Reason::hiddenByUser);
    }
    // Never move a surface out from under the pointer; the plan is not even consulted.
    if (isPointerOverSurface && previousPlacement) {
        return decision(previousPlacement, Reason::keptWhilePointerOver);
    }
    // With nothing to offer, the surface is removed, not kept at its old place.
    if (plan.candidates.empty()) {
        return decision(std::nullopt, Reason::noSafeSpace);
    }
    const PlacementCandidate& best = plan.candidates.front();
    // SpatialEngine::makePlan builds its fallback chip with false where generated candidates pass
    // true. A best candidate of this kind is taken even over a held placement.
    if (!best.placement.isOcclusionFree) {
        return decision(best.placement, Reason::collapsedFallback);
    }
    // A fixed mode follows the user's choice, not the scores.
    if (mode != PlacementMode::automatic) {
        return decision(best.placement, Reason::manuallySelected);
    }
    if (!previousPlacement) {
        return decision(best.placement, Reason::initialPlacement);
    }
    // If no candidate has the held display and kind any more, the held placement cannot continue
    // and the best takes over.
    const PlacementCandidate* current = closestSafeCandidate(*previousPlacement, plan.candidates);
    if (current == nullptr) {
        return decision(best.placement, Reason::currentPlacementUnsafe);
    }
    if (*current == best) {
        return decision(best.placement, Reason::keptByHysteresis);
    }
    // Keeps the candidate matched to the held placement, not the held frame itself, so the surface
    // may shift slightly. Example: with 2 s minimum residence and the placement held for 1.5 s, a
    // better candidate is refused. Without a since time, this rule is skipped.
    if (previousPlacementSince && std::chrono::duration<double>(now - *previousPlacementSince).count() <
                                      m_configuration.minimumResidenceDuration) {
        return decision(current->placement, Reason::keptForMinimumResidence);
    }
    // Example with a threshold of 10: best 95 against current 88 differs by 7 and keeps current;
    // best 100 against 88 differs by 12 and switches.
    if (best.score - current->score >= m_configuration.hysteresisScoreThreshold) {
        return decision(best.placement, Reason::betterCandidate);
    }
    return decision(current->placement, Reason::keptByHysteresis);
}

const PlacementCandidate*
PlacementStabilizer::closestSafeCandidate(const SurfacePlacement& previous,
                                          const std::vector<PlacementCandidate>& candidates) {
    // Candidates on another display or of another kind are skipped. The strict < keeps the first
    // of equally near ones, which is the better-scored because the plan arrives sorted.
    const Point centre = previous.frame.center();
    const PlacementCandidate* closest = nullptr;
    double closestDistance = std::numeric_limits<double>::infinity();
    for (const auto& candidate : candidates) {
        // Occlusion is not tested again: the plan's candidates are the safe ones.
        if (candidate.placement.displayID != previous.displayID ||
            candidate.placement.kind != previous.kind) {
            continue;
        }
        const Point c = candidate.placement.frame.center();
        const double d = std::hypot(c.x - centre.x, c.y - centre.y);
        if (closest == nullptr || d < closestDistance) {
            closest = &candidate;
            closestDistance = d;
        }
    }
    return closest;
}
