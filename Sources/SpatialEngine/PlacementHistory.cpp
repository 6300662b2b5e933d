/*
 * Keeps per-display-id memory across workspace passes and drives planning from it. For each
 * targeted display, makePlans plans with the held placement and checks the cursor against the last
 * displayed frame. It then lets the stabiliser decide, using the holding time, and records the
 * result through updatePlacementHistory. The held and since maps change only through
 * updatePlacementHistory, and the displayed map only through setDisplayedPlacement and its clear.
 * placementsDiffer, built on framesDiffer, decides whether a new placement restarts the holding
 * time.
 */
#include "SpatialEngine/PlacementHistory.h"

#include "SpatialEngine/PlacementStabilizer.h"
#include "SpatialEngine/SpatialEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns a copy of the stored value; a missing key gives an empty optional rather than inserting
// one.
template <typename Value>
std::optional<Value> lookup(const std::map<std::string, Value>& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<Value>(it->second);
}

// Two absent placements are equal. Otherwise a differing kind, display id or frame (under
// framesDiffer's 1-point rule) makes them differ.
bool placementsDiffer(const std::optional<SurfacePlacement>& a, const std::optional<SurfacePlacement>& b) {
    if (!a || !b) {
        return a.has_value() != b.has_value();
    }
    return a->kind != b->kind || a->displayID != b->displayID || framesDiffer(a->frame, b->frame);
}

} // namespace

// Example: minX 10.0 against 10.9 is a 0.9 difference and does not count. Width 100 against 101 is
// a difference of 1, and it does.
bool framesDiffer(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a || !b) {
        return a.has_value() != b.has_value();
    }
    return std::abs(a->minX() - b->minX()) >= 1 || std::abs(a->minY() - b->minY()) >= 1 ||
           std::abs(a->width - b->width) >= 1 || std::abs(a->height - b->height) >= 1;
}

std::vector<DisplayDecision> PlacementHistory::makePlans(const SpatialEngine& engine,
                                                         const PlacementStabilizer& stabilizer,
                                                         const WorkspaceSnapshot& snapshot,
                                                         const std::vector<std::string>& targets,
                                                         PlacementMode mode, Clock::TimePoint now) {
    std::vector<DisplayDecision> decisions;
    for (const DisplaySnapshot& display : snapshot.displays) {
        // Displays absent from targets are skipped. Target ids with no display in the snapshot
        // produce no decision.
        if (std::find(targets.begin(), targets.end(), display.id) == targets.end()) {
            continue;
        }
        const auto held = lookup(m_currentPlacements, display.id);
        const SpatialPlan plan = engine.makePlan(snapshot, display, mode, held);
        const auto displayed = lookup(m_displayedPlacements, display.id);
        // Uses the frame last shown, not the held one. A display with nothing recorded as shown
        // counts as not under the pointer.
        const bool pointerOver = displayed && displayed->frame.contains(snapshot.cursorLocation);
        LayoutDecision decision =
            stabilizer.decide(plan, mode, held, lookup(m_placementSince, display.id), pointerOver, now);
        // Recording right away makes this decision the held placement that the next pass plans and
        // stabilises against.
        updatePlacementHistory(decision.placement, display.id, now);
        decisions.push_back({display, std::move(decision)});
    }
    return decisions;
}

void PlacementHistory::updatePlacementHistory(const std::optional<SurfacePlacement>& placement,
                                              const std::string& displayID, Clock::TimePoint at) {
    // The comparison must run before the overwrite below, or the two would always be equal. An
    // unchanged placement keeps its since time, so residence keeps adding up. A sub-point move
    // still replaces the stored frame without restarting the clock.
    if (placementsDiffer(placement, lookup(m_currentPlacements, displayID))) {
        if (placement) {
            m_placementSince[displayID] = at;
        } else {
            m_placementSince.erase(displayID);
        }
    }
    if (placement) {
        m_currentPlacements[displayID] = *placement;
    } else {
        m_currentPlacements.erase(displayID);
    }
}

// An absent placement removes the entry, so pointer-over tests for that display are false until
// something is shown again.
void PlacementHistory::setDisplayedPlacement(const std::string& displayID,
                                             const std::optional<SurfacePlacement>& placement) {
    if (placement) {
        m_displayedPlacements[displayID] = *placement;
    } else {
        m_displayedPlacements.erase(displayID);
    }
}
