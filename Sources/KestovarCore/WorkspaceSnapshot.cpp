/*
 * Window lists compare through WindowSnapshot's defaulted equality, so any changed window field,
 * even alpha or title, breaks topology equality.
 */
#include "KestovarCore/WorkspaceSnapshot.h"

bool WorkspaceSnapshot::hasSameTopology(const WorkspaceSnapshot& other) const {
    return displays == other.displays && activeDisplay.id == other.activeDisplay.id &&
           windows == other.windows && activeWindow == other.activeWindow &&
           activeApplicationName == other.activeApplicationName &&
           hasAccessibilityAccess == other.hasAccessibilityAccess;
}
