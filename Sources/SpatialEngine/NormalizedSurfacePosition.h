#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// Where a frame stands inside its area, independent of the area's size: 0 is
// against the left (x) or top (y) edge, 1 against the right or bottom edge.
// Not clamped here: whatever is stored is read back; users of the position
// clamp it.
struct NormalizedSurfacePosition {
    double x = 0;
    double y = 0;

    // {"x": number, "y": number}.
    nlohmann::json toJson() const;
    // Both members are required numbers; anything else gives nothing.
    static std::optional<NormalizedSurfacePosition> fromJson(const nlohmann::json& json);

    friend bool operator==(const NormalizedSurfacePosition&, const NormalizedSurfacePosition&) = default;
};
