#pragma once

#include "KestovarCore/Geometry.h"

#include <optional>
#include <string>

// What the toolkit tells about one screen. Frames are in the toolkit's
// bottom-left space (origin at the primary screen's bottom-left, y up).
struct ScreenEntry {
    std::string name; // the output's name, e.g. "DP-1"
    std::string manufacturer;
    std::string model;
    std::string serialNumber;
    Rect frame;
    Rect visibleFrame;
    double scale = 1; // device pixels per point
    bool isPrimary = false;
    // Camera housing facts: the top inset of the safe area and the widths of
    // the top bar's strips on either side of the housing. No Linux screen has
    // them; tests hand in screens that do.
    double safeAreaTopInset = 0;
    std::optional<double> auxiliaryTopLeftWidth{};
    std::optional<double> auxiliaryTopRightWidth{};

    friend bool operator==(const ScreenEntry&, const ScreenEntry&) = default;
};
