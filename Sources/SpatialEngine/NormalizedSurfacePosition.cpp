/*
 * Writes a position as a JSON object with x and y, and reads it back only when JsonAccess::number
 * yields both.
 */
#include "SpatialEngine/NormalizedSurfacePosition.h"

#include "KestovarCore/JsonAccess.h"

nlohmann::json NormalizedSurfacePosition::toJson() const {
    return {{"x", x}, {"y", y}};
}

std::optional<NormalizedSurfacePosition> NormalizedSurfacePosition::fromJson(const nlohmann::json& json) {
    const auto x = JsonAccess::number(json, "x");
    const auto y = JsonAccess::number(json, "y");
    if (!x || !y) {
        return std::nullopt;
    }
    return NormalizedSurfacePosition{*x, *y};
}
