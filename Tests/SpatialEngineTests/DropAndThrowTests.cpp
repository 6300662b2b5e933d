/*
 * Tests ThrowProjection and DropTranslator on a 1000×800 area with 52×52 bubbles. ThrowProjection
 * decides whether a release speed counts as a throw, projects a clamped landing frame and bounds
 * the glide duration. DropTranslator turns a dropped frame into bubble frames that hug near edges,
 * snap to a surface shape, sit under a notch or spread side by side.
 */
#include "SpatialEngine/DropTranslator.h"
#include "SpatialEngine/ThrowProjection.h"

#include <gtest/gtest.h>

namespace {

const Rect kArea{0, 0, 1000, 800};
const Size kBubble{52, 52};
// With these values `distance(1000)` is 399, which equals 1000/1000 × 0.9975/(1 − 0.9975); release
// speeds below 180 are treated as drops.
const ThrowProjection kThrow{0.9975, 180};

// Compares each field within 1e-9 because the frames come from floating-point arithmetic.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

} // namespace

// {108, 144} has length 180 (36 × the 3-4-5 triangle), so the threshold is applied to the vector's
// length, not to one component.
TEST(ThrowProjectionTests, ThresholdSeparatesThrowsFromDrops) {
    const Rect frame{100, 100, 52, 52};
    EXPECT_EQ(kThrow.landing(frame, {179, 0}, kArea), std::nullopt);
    EXPECT_NE(kThrow.landing(frame, {180, 0}, kArea), std::nullopt);
    EXPECT_NE(kThrow.landing(frame, {108, 144}, kArea), std::nullopt); // length 180
    EXPECT_NEAR(kThrow.distance(1000), 399, 1e-9);
}

// A speed of 1000 glides 399, giving x = 100 + 399 = 499. A speed of 5000 would reach x = 2095,
// which is clamped to 1000 − 52 = 948. A negative throw clamps to the origin.
TEST(ThrowProjectionTests, LandingGlidesAndStopsInsideTheArea) {
    const Rect frame{100, 100, 52, 52};
    expectRectNear(*kThrow.landing(frame, {1000, 0}, kArea), {499, 100, 52, 52});
    expectRectNear(*kThrow.landing(frame, {5000, 0}, kArea), {948, 100, 52, 52});
    expectRectNear(*kThrow.landing(frame, {-2000, -2000}, kArea), {0, 0, 52, 52});
    // Larger than the area: held at its top-left corner.
    expectRectNear(*kThrow.landing({0, 0, 1200, 900}, {800, 800}, kArea), {0, 0, 1200, 900});
}

// Across these cases the duration stays between 0.22 and 1.0: a 10-point glide and a zero glide
// give the floor, and a very slow release gives the ceiling.
TEST(ThrowProjectionTests, DurationIsBounded) {
    const Rect start{100, 100, 52, 52};
    EXPECT_NEAR(kThrow.duration(start, start.offsetBy(399, 0), 1000), 0.8379, 1e-12);
    EXPECT_DOUBLE_EQ(kThrow.duration(start, start.offsetBy(10, 0), 1000), 0.22);
    EXPECT_DOUBLE_EQ(kThrow.duration(start, start.offsetBy(399, 0), 0.5), 1.0);
    EXPECT_DOUBLE_EQ(kThrow.duration(start, start, 0), 0.22);
}

// The bubble is centred on the dropped frame and then pulled to near edges. For the first frame
// the centre y is 289.2 + 46.8 = 336, so y = 336 − 26 = 310, and touching x = 0 keeps it at the
// left edge. For the last frame the centred y of 790 is clamped to 800 − 52 = 748.
TEST(DropTranslatorTests, EquivalentBubbleHugsNearEdges) {
    expectRectNear(DropTranslator::equivalentBubble({0, 289.2, 38.272, 93.6}, kBubble, kArea),
                   {0, 310, 52, 52});
    // Within 20 of both sides: the right edge wins.
    expectRectNear(DropTranslator::equivalentBubble({10, 400, 975, 52}, kBubble, kArea), {948, 400, 52, 52});
    expectRectNear(DropTranslator::equivalentBubble({500, 400, 62, 52}, kBubble, kArea), {505, 400, 52, 52});
    expectRectNear(DropTranslator::equivalentBubble({500, 790, 62, 52}, kBubble, kArea), {505, 748, 52, 52});
}

// A corner shape pins both axes, a half-moon pins only its edge's axis, and a circle leaves the
// frame alone.
TEST(DropTranslatorTests, SnappedFollowsTheShapesEdges) {
    const Rect frame{400, 300, 52, 52};
    EXPECT_EQ(DropTranslator::snapped(frame, SurfaceShape::corner(SurfaceShape::Corner::bottomRight), kArea),
              Rect(948, 748, 52, 52));
    EXPECT_EQ(DropTranslator::snapped(frame, SurfaceShape::halfMoon(SurfaceShape::Edge::top), kArea),
              Rect(400, 0, 52, 52));
    EXPECT_EQ(DropTranslator::snapped(frame, SurfaceShape::circle(), kArea), frame);
}

namespace {

class DropPositionsTests : public ::testing::Test {
protected:
    DropTranslator translator{SurfaceSlotAllocator(14)};

    std::vector<std::pair<std::string, Rect>> drop(Rect frame, std::vector<std::string> ids,
                                                   std::optional<Rect> notch = std::nullopt) const {
        return translator.positions(frame, ids, DropTranslator::Geometry{kArea, notch, kBubble});
    }
};

} // namespace

TEST_F(DropPositionsTests, CapsuleAgainstAnEdgeKeepsItsForm) {
    const auto result = drop({0, 289.2, 38.272, 93.6}, {"a", "b", "c"});
    ASSERT_EQ(result.size(), 3u);
    for (const auto& [id, frame] : result) {
        expectRectNear(frame, {0, 310, 52, 52});
    }
    EXPECT_EQ(result[2].first, "c");
}

// The two bubbles sit symmetrically about the centred x of 505, at 505 ∓ 22.1.
TEST_F(DropPositionsTests, OpenDropFallsApartSideBySide) {
    const auto result = drop({500, 400, 62, 52}, {"a", "b"});
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].first, "a");
    EXPECT_EQ(result[1].first, "b");
    expectRectNear(result[0].second, {482.9, 400, 52, 52});
    expectRectNear(result[1].second, {527.1, 400, 52, 52});
}

// A drop near the top-right lands every bubble in the corner. Near the notch, both land at x =
// 474, which centres the 52-wide bubble on the notch's middle at 500.
TEST_F(DropPositionsTests, CornerAndNotch) {
    for (const auto& [id, frame] : drop({960, 10, 52, 52}, {"a", "b"})) {
        EXPECT_EQ(frame, Rect(948, 0, 52, 52)) << id;
    }
    for (const auto& [id, frame] : drop({470, 3, 62, 52}, {"a", "b"}, Rect{450, 0, 100, 32})) {
        EXPECT_EQ(frame, Rect(474, 0, 52, 52)) << id;
    }
}

// With one ID or no geometry, each ID gets the dropped frame unchanged; no IDs give an empty
// result.
TEST_F(DropPositionsTests, SingleModuleOrNoGeometryKeepsTheDroppedFrame) {
    const Rect dropped{960, 10, 80, 52};
    EXPECT_EQ(drop(dropped, {"a"}), (std::vector<std::pair<std::string, Rect>>{{"a", dropped}}));
    EXPECT_EQ(translator.positions(dropped, {"a", "b"}, std::nullopt),
              (std::vector<std::pair<std::string, Rect>>{{"a", dropped}, {"b", dropped}}));
    EXPECT_TRUE(drop(dropped, {}).empty());
}
