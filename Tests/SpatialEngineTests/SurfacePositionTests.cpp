/*
 * Covers converting between a surface frame and a normalized position inside an area, in both
 * directions, the JSON form of that position, and how SurfaceShapeResolver picks a shape from the
 * edges a frame is near.
 */
#include "SpatialEngine/NormalizedSurfacePosition.h"
#include "SpatialEngine/SurfacePositionResolver.h"
#include "SpatialEngine/SurfaceShapeResolver.h"

#include <gtest/gtest.h>

using Edge = SurfaceShape::Edge;
using Corner = SurfaceShape::Corner;
namespace Resolver = SurfacePositionResolver;

TEST(SurfacePositionResolverTests, RoundTripsAFrameThatFits) {
    const Rect area{0, 25, 1512, 957};
    const Rect frame{656, 400, 200, 100};
    const auto position = Resolver::normalizedPosition(frame, area);
    EXPECT_DOUBLE_EQ(position.x, 0.5);
    // Each fraction is the offset within the room left over: x 656 / (1512 − 200) = 0.5, y (400 −
    // 25) / (957 − 100).
    EXPECT_DOUBLE_EQ(position.y, 375.0 / 857);
    const Rect back = Resolver::frame(position, {200, 100}, area);
    EXPECT_NEAR(back.x, 656, 1e-9);
    EXPECT_NEAR(back.y, 400, 1e-9);
    EXPECT_EQ(back.size(), (Size{200, 100}));
}

TEST(SurfacePositionResolverTests, PositionsClampToTheArea) {
    const Rect area{100, 100, 1000, 800};
    struct Case {
        Rect frame;
        NormalizedSurfacePosition expected;
    };
    const Case cases[] = {
        {{500, 300, 1000, 100}, {0, 200.0 / 700}}, // as wide as the area: x 0 whatever its offset
        {{80, 100, 100, 100}, {0, 0}},             // 20 left of the area
        {{1200, 900, 100, 100}, {1, 1}},           // beyond the right and bottom edges
        {{100, 100, 1500, 900}, {0, 0}},           // larger than the area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resolver::normalizedPosition(c.frame, area), c.expected);
    }
}

TEST(SurfacePositionResolverTests, FramesAreLimitedAndClamped) {
    const Rect area{100, 100, 1000, 800};
    // A frame wider than the area sits at its left edge with its width.
    EXPECT_EQ(Resolver::frame({0.7, 0}, {1500, 50}, area), Rect(100, 100, 1000, 50));
    // Out-of-range fractions clamp: against the right and top edges.
    EXPECT_EQ(Resolver::frame({1.7, -0.2}, {200, 100}, area), Rect(900, 100, 200, 100));
    // The negative width becomes 0, so the whole 1000 is room: x 100 + 0.5 × 1000 = 600, y 100 +
    // 0.5 × (800 − 100) = 450.
    EXPECT_EQ(Resolver::frame({0.5, 0.5}, {-20, 100}, area), Rect(600, 450, 0, 100));
}

TEST(NormalizedSurfacePositionTests, JsonNeedsBothNumbers) {
    const NormalizedSurfacePosition position{1.7, -0.2};
    EXPECT_EQ(NormalizedSurfacePosition::fromJson(position.toJson()), position);
    // Values outside 0 to 1 survive the round trip unclamped.
    EXPECT_EQ(position.toJson(), nlohmann::json::parse(R"({"x":1.7,"y":-0.2})"));
    for (const char* text : {R"({"x":0.5})", R"({"y":0.5})", R"({"x":"0.5","y":0.5})", R"({"x":null,"y":1})",
                             "[0.5,0.5]", "0.5", "{}"}) {
        // A missing key, a string or null value, or JSON that is not an object all give nullopt.
        EXPECT_EQ(NormalizedSurfacePosition::fromJson(nlohmann::json::parse(text)), std::nullopt) << text;
    }
    // Integer JSON numbers are accepted and extra keys are ignored.
    EXPECT_EQ(NormalizedSurfacePosition::fromJson(nlohmann::json::parse(R"({"x":1,"y":0,"z":"extra"})")),
              (NormalizedSurfacePosition{1, 0}));
}

TEST(SurfaceShapeResolverTests, ShapeFromTheNearSides) {
    // In these cases a frame 14 points from an edge, or past it, counts as near that edge.
    const SurfaceShapeResolver resolver(14);
    const Rect area{0, 0, 1000, 800};
    const double size = 52;
    const auto at = [&](double fromLeft, double fromTop) { return Rect{fromLeft, fromTop, size, size}; };
    struct Case {
        Rect frame;
        SurfaceShape shape;
    };
    // The first two cases set the boundary: 14 from the top still makes a corner, 15 leaves only
    // the right half-moon, and at(15, 15) is near nothing and stays a circle.
    const Case cases[] = {
        {at(1000 - size - 10, 14), SurfaceShape::corner(Corner::topRight)},
        {at(1000 - size - 10, 15), SurfaceShape::halfMoon(Edge::right)},
        {at(15, 15), SurfaceShape::circle()},
        {at(400, 800 - size + 30), SurfaceShape::halfMoon(Edge::bottom)}, // overlapping the bottom edge
        {at(0, 0), SurfaceShape::corner(Corner::topLeft)},
        {at(5, 800 - size), SurfaceShape::corner(Corner::bottomLeft)},
        {at(1000 - size, 800 - size - 14), SurfaceShape::corner(Corner::bottomRight)},
        {at(400, 3), SurfaceShape::halfMoon(Edge::top)},
        {at(3, 400), SurfaceShape::halfMoon(Edge::left)},
        {{0, 300, 1000, 52}, SurfaceShape::halfMoon(Edge::left)},   // near left and right: left
        {{400, 0, 52, 800}, SurfaceShape::halfMoon(Edge::top)},     // near top and bottom: top
        {{0, 0, 1000, 100}, SurfaceShape::corner(Corner::topLeft)}, // top, left and right
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolver.shape(c.frame, area), c.shape) << c.frame.x << "," << c.frame.y;
    }
}
