/*
 * Maps each placement mode to its translated label; floatingChip is shown to the user as "Bubble".
 */
#include "KestovarCore/PlacementMode.h"

#include "KestovarCore/Strings.h"

std::string displayName(PlacementMode mode) {
    switch (mode) {
    case PlacementMode::automatic:
        return KestovarCore::t("Automatic");
    case PlacementMode::leftRail:
        return KestovarCore::t("Left rail");
    case PlacementMode::rightRail:
        return KestovarCore::t("Right rail");
    case PlacementMode::topIsland:
        return KestovarCore::t("Top island");
    case PlacementMode::floatingChip:
        return KestovarCore::t("Bubble");
    case PlacementMode::hidden:
        return KestovarCore::t("Hidden");
    }
    // Reached only for a value outside the six listed cases, which gets an empty label.
    return {};
}
