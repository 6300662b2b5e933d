#pragma once

#include "KestovarCore/DisplaySnapshot.h"
#include "KestovarCore/WindowSnapshot.h"

#include <optional>
#include <vector>

// Chooses the display the user works on: the one holding the larger part of
// the active window, else the one under the pointer, else the main display,
// else the first. Nothing only for an empty list.
namespace ActiveDisplaySelector {

std::optional<DisplaySnapshot> select(const std::vector<DisplaySnapshot>& displays,
                                      const std::optional<WindowSnapshot>& activeWindow,
                                      Point cursorLocation);

} // namespace ActiveDisplaySelector
