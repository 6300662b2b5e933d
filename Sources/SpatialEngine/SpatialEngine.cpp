/*
 * Builds one display's plan. The visible frame is inset by the outer margin to get the working
 * area. Relevant windows, grown by the clearance, are subtracted from it to give the free regions.
 * Candidates of each kind the mode allows are made from those regions, scored and de-duplicated.
 * If none result in automatic or chip mode, a fallback chip is added. Finally the candidates are
 * stable-sorted by descending score, so the front is best and ties keep generation order: left
 * rails, right rails, island, chips.
 */
#include "SpatialEngine/SpatialEngine.h"

#include "SpatialEngine/RectangleSubtractor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Windows at or below this alpha count as invisible and are ignored.
constexpr double kMinimumAlpha = 0.05;
// Bonuses add at most 20 (area share), 8 (nearness), 12 (staying) and 5 (preferred side), so a
// chip tops out at 92 and can never outscore a rail, which starts at 100, while an island can.
constexpr double kRailBaseScore = 100;
constexpr double kIslandBaseScore = 78;
constexpr double kChipBaseScore = 52;
constexpr double kAreaShareWeight = 20;
constexpr double kNearnessWeight = 8;
constexpr double kStayingBonus = 12;
constexpr double kStayingFalloff = 40; // points of distance per point of bonus lost
constexpr double kPreferredSideBonus = 5;
// Confidence never falls below 0.25 for generated candidates; the fallback chip's 0.1 and score 1
// sit under any generated value.
constexpr double kMinimumConfidence = 0.25;
constexpr double kFallbackConfidence = 0.1;
constexpr double kFallbackScore = 1;

// Width and height clamped at 0, so a degenerate rectangle has no area.
double clampedArea(const Rect& r) {
    return std::max(0.0, r.width) * std::max(0.0, r.height);
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Kinds outside the four listed get 0.
double baseScore(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::leftRail:
    case SurfaceKind::rightRail:
        return kRailBaseScore;
    case SurfaceKind::topIsland:
        return kIslandBaseScore;
    case SurfaceKind::floatingChip:
        return kChipBaseScore;
    }
    return 0;
}

// Automatic allows both rails; each rail mode allows only its own side.
bool allowsRail(PlacementMode mode, SurfaceKind rail) {
    return mode == PlacementMode::automatic ||
           (rail == SurfaceKind::leftRail ? mode == PlacementMode::leftRail
                                          : mode == PlacementMode::rightRail);
}

} // namespace

// Holds references only, so a Context must not outlive the makePlan call that built it.
struct SpatialEngine::Context {
    const DisplaySnapshot& display;
    Rect workingArea;
    const std::optional<WindowSnapshot>& activeWindow;
    const std::optional<SurfacePlacement>& previousPlacement;
};

SpatialPlan SpatialEngine::makePlan(const WorkspaceSnapshot& snapshot,
                                    const std::optional<DisplaySnapshot>& display, PlacementMode mode,
                                    const std::optional<SurfacePlacement>& previousPlacement) const {
    SpatialPlan plan;
    // An explicit display wins over the snapshot's active one.
    plan.activeDisplay = display ? *display : snapshot.activeDisplay;
    const DisplaySnapshot& target = plan.activeDisplay;

    // The active window only matters on the display the user works on.
    static const std::optional<WindowSnapshot> kNoWindow;
    // The static empty optional gives the reference a target that outlives this call, as Context
    // stores a reference.
    const std::optional<WindowSnapshot>& activeWindow =
        target.id == snapshot.activeDisplay.id ? snapshot.activeWindow : kNoWindow;

    // Example: a 1440 × 900 frame at 0,0 with margin 8 gives 8,8,1424,884.
    const Rect workingArea =
        target.visibleFrame.insetBy(m_configuration.outerMargin, m_configuration.outerMargin);
    plan.occupiedWindows = relevantWindows(snapshot.windows, workingArea);

    std::vector<Rect> occupied;
    occupied.reserve(plan.occupiedWindows.size());
    const double clearance = m_configuration.windowClearance;
    for (const auto& window : plan.occupiedWindows) {
        // A negative inset grows the window by the clearance on every side, and the result is
        // clipped so that cuts stay inside the working area.
        if (auto cut = window.frame.insetBy(-clearance, -clearance).intersection(workingArea)) {
            occupied.push_back(*cut);
        }
    }
    plan.freeRegions = RectangleSubtractor::subtract(occupied, workingArea);

    const Context context{target, workingArea, activeWindow, previousPlacement};
    plan.candidates = makeCandidates(plan.freeRegions, context, mode);

    // Rail and island modes get no fallback and end with no candidates.
    if (plan.candidates.empty() &&
        (mode == PlacementMode::automatic || mode == PlacementMode::floatingChip)) {
        // Nothing fits: a small chip in the top-right corner, over the windows.
        const double width = std::min(workingArea.width, m_configuration.chipWidth);
        const double height = std::min(workingArea.height, m_configuration.chipHeight);
        // The chip is clamped to the working area's size and pinned to its top-right corner; its
        // frame is made integral like generated ones.
        const Rect chip{workingArea.maxX() - width, workingArea.minY(), width, height};
        plan.candidates.push_back(
            {{target.id, SurfaceKind::floatingChip, chip.integral(), kFallbackConfidence, false},
             kFallbackScore});
    }

    // The sort is stable, so equal scores keep generation order and the stabiliser's tie rule
    // stays predictable.
    std::stable_sort(
        plan.candidates.begin(), plan.candidates.end(),
        [](const PlacementCandidate& a, const PlacementCandidate& b) { return a.score > b.score; });
    return plan;
}

std::vector<WindowSnapshot> SpatialEngine::relevantWindows(const std::vector<WindowSnapshot>& windows,
                                                           const Rect& workingArea) const {
    std::vector<WindowSnapshot> relevant;
    // Only on-screen windows at layer 0 with alpha above kMinimumAlpha that share area with the
    // working area occupy space.
    for (const auto& window : windows) {
        // Touching the working area along an edge does not count: only a shared area does.
        if (window.isOnScreen && window.layer == 0 && window.alpha > kMinimumAlpha &&
            window.frame.intersects(workingArea)) {
            relevant.push_back(window);
        }
    }
    return relevant;
}

std::vector<PlacementCandidate> SpatialEngine::makeCandidates(const std::vector<Rect>& freeRegions,
                                                              const Context& context,
                                                              PlacementMode mode) const {
    std::vector<PlacementCandidate> candidates;
    // Hidden mode yields no candidates, which also keeps the fallback chip out.
    if (mode == PlacementMode::hidden) {
        return candidates;
    }
    const SpatialConfiguration& c = m_configuration;
    const Rect& area = context.workingArea;

    // A region qualifies for a rail when it is at least railWidth wide and railMinimumHeight high.
    // The rail's height is capped at the preferred height and centred in the region: a region 600
    // high with a preferred height of 400 gives a 400-high rail starting 200 above midY.
    const auto qualifiesAsRail = [&](const Rect& g) {
        return g.width >= c.railWidth && g.height >= c.railMinimumHeight;
    };
    const auto railHeight = [&](const Rect& g) { return std::min(g.height, c.railPreferredHeight); };

    if (allowsRail(mode, SurfaceKind::leftRail)) {
        for (const Rect& g : freeRegions) {
            // A left rail comes only from regions whose left edge is within 1 point of the working
            // area's left edge; the right-rail loop below applies the same test to the right
            // edges.
            if (std::abs(g.minX() - area.minX()) < 1 && qualifiesAsRail(g)) {
                const double h = railHeight(g);
                candidates.push_back(candidate(SurfaceKind::leftRail,
                                               {g.minX(), g.midY() - h / 2, c.railWidth, h}, g, context));
            }
        }
    }
    if (allowsRail(mode, SurfaceKind::rightRail)) {
        for (const Rect& g : freeRegions) {
            if (std::abs(g.maxX() - area.maxX()) < 1 && qualifiesAsRail(g)) {
                const double h = railHeight(g);
                candidates.push_back(candidate(SurfaceKind::rightRail,
                                               {g.maxX() - c.railWidth, g.midY() - h / 2, c.railWidth, h}, g,
                                               context));
            }
        }
    }
    if (mode == PlacementMode::automatic || mode == PlacementMode::topIsland) {
        // At most one island is offered: the first free region that holds it.
        if (auto island = topIslandCandidate(freeRegions, context)) {
            candidates.push_back(*island);
        }
    }
    // Chip and island modes skip rails; each mode adds only its own kind.
    if (mode == PlacementMode::automatic || mode == PlacementMode::floatingChip) {
        auto chips = chipCandidates(freeRegions, context);
        candidates.insert(candidates.end(), chips.begin(), chips.end());
    }
    // De-duplication runs before sorting, so among near-equal frames the first generated one
    // survives, even if a later one scores higher.
    return deduplicated(candidates);
}

std::optional<PlacementCandidate> SpatialEngine::topIslandCandidate(const std::vector<Rect>& freeRegions,
                                                                    const Context& context) const {
    const Rect& area = context.workingArea;
    // The island is clamped to the area's width and centred at the top of the working area. Its
    // height is not clamped, so an island taller than every region is never offered.
    const double width = std::min(m_configuration.islandWidth, area.width);
    const Rect island{area.midX() - width / 2, area.minY(), width, m_configuration.islandHeight};
    for (const Rect& g : freeRegions) {
        if (g.contains(island)) {
            return candidate(SurfaceKind::topIsland, island, g, context);
        }
    }
    return std::nullopt;
}

std::vector<PlacementCandidate> SpatialEngine::chipCandidates(const std::vector<Rect>& freeRegions,
                                                              const Context& context) const {
    const SpatialConfiguration& c = m_configuration;
    std::vector<PlacementCandidate> chips;
    // One chip per large-enough region, placed at that region's top-right corner.
    for (const Rect& g : freeRegions) {
        if (g.width >= c.chipWidth && g.height >= c.chipHeight) {
            chips.push_back(candidate(SurfaceKind::floatingChip,
                                      {g.maxX() - c.chipWidth, g.minY(), c.chipWidth, c.chipHeight}, g,
                                      context));
        }
    }
    return chips;
}

// Scores and confidence use the exact rectangle; only the frame is made integral.
PlacementCandidate SpatialEngine::candidate(SurfaceKind kind, const Rect& rect, const Rect& region,
                                            const Context& context) const {
    // Score starts from the kind's base plus 20 × the region's share of the working area, capped
    // at 1. A region covering half the area adds 10. Under 1 square point of working area, the raw
    // region area stands in for the share.
    const double regionArea = clampedArea(region);
    const double workingArea = clampedArea(context.workingArea);
    const double share = workingArea < 1 ? regionArea : regionArea / workingArea;
    double score = baseScore(kind) + kAreaShareWeight * std::min(1.0, share);

    if (context.activeWindow) {
        // Nearness falls linearly from 8 at the active window's centre to 0 at one working-area
        // diagonal. With a diagonal of 1000 and a distance of 250, it adds 8 × 0.75 = 6.
        const double d = distance(rect.center(), context.activeWindow->frame.center());
        const double diagonal = std::hypot(context.workingArea.width, context.workingArea.height);
        score += std::max(0.0, kNearnessWeight * (1 - d / std::max(1.0, diagonal)));
    }
    // The previous placement's display is deliberately not compared.
    if (context.previousPlacement && context.previousPlacement->kind == kind) {
        // A same-kind previous placement adds 12 minus 1 per 40 points of centre distance. A
        // distance of 200 adds 7, and 480 or more adds nothing.
        const double d = distance(rect.center(), context.previousPlacement->frame.center());
        score += std::max(0.0, kStayingBonus - d / kStayingFalloff);
    }
    const RailSide preferred = m_configuration.preferredRailSide;
    if ((kind == SurfaceKind::leftRail && preferred == RailSide::left) ||
        (kind == SurfaceKind::rightRail && preferred == RailSide::right)) {
        score += kPreferredSideBonus;
    }

    // Confidence is the region's area over three times the candidate's, kept within 0.25…1. For a
    // 100 × 50 rect (5000 × 3 = 15000), a 7500-point region gives 0.5.
    const double ownArea = 3 * clampedArea(rect);
    const double roominess = ownArea < 1 ? regionArea : regionArea / ownArea;
    const double confidence = std::min(1.0, std::max(kMinimumConfidence, roominess));

    return {{context.display.id, kind, rect.integral(), confidence, true}, score};
}

std::vector<PlacementCandidate>
SpatialEngine::deduplicated(const std::vector<PlacementCandidate>& candidates) {
    // Frames within 1 point in position and size count as the same.
    const auto nearlyEqual = [](const Rect& a, const Rect& b) {
        return std::abs(a.minX() - b.minX()) < 1 && std::abs(a.minY() - b.minY()) < 1 &&
               std::abs(a.width - b.width) < 1 && std::abs(a.height - b.height) < 1;
    };
    std::array<std::vector<Rect>, 4> keptFrames; // indexed by SurfaceKind
    std::vector<PlacementCandidate> kept;
    kept.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        // Frames are kept per kind, so a rail and a chip at the same frame both stay.
        auto& frames = keptFrames[static_cast<std::size_t>(candidate.placement.kind)];
        const Rect& frame = candidate.placement.frame;
        if (std::any_of(frames.begin(), frames.end(), [&](const Rect& f) { return nearlyEqual(f, frame); })) {
            continue;
        }
        frames.push_back(frame);
        kept.push_back(candidate);
    }
    return kept;
}
