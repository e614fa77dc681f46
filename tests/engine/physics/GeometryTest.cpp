/*
 * Checks the collision geometry on single shapes, without any scene or simulation: whether two
 * solids overlap, where a ray enters a solid, and how large a solid's bounds are. Three small
 * builders fill in a solid of each kind, and tables of named cases feed them to one parameterised
 * test for overlaps and one for rays. Many cases come in pairs set just either side of a limit, so
 * a small error in the maths turns one of them over.
 */
#include "engine/physics/detail/Geometry.h"

#include <gtest/gtest.h>

#include <string>

using engine::EulerDegrees;
using engine::Quat;
using engine::Vec3;
using engine::detail::SolidKind;
using engine::detail::WorldSolid;

namespace {

WorldSolid Box(Vec3 center, Vec3 half, Vec3 eulerDegrees = Vec3(0.0f)) {
    WorldSolid s;
    s.kind = SolidKind::Box;
    s.center = center;
    // The columns of this matrix are the box's own axes in world space, and the half extents are
    // measured along them.
    s.axes = glm::mat3_cast(EulerDegrees(eulerDegrees));
    s.halfExtents = half;
    return s;
}

// Sets no axes, since turning a sphere does not change it.
WorldSolid Sphere(Vec3 center, float radius) {
    WorldSolid s;
    s.kind = SolidKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// A capsule of the given radius whose segment runs `halfSegment` either side of the centre, along
// the local Y turned by `eulerDegrees`.
WorldSolid Capsule(Vec3 center, float radius, float halfSegment, Vec3 eulerDegrees = Vec3(0.0f)) {
    WorldSolid s;
    s.kind = SolidKind::Capsule;
    s.center = center;
    s.axes = glm::mat3_cast(EulerDegrees(eulerDegrees));
    s.radius = radius;
    // The round caps come on top of this, so the solid reaches halfSegment + radius from its
    // centre: 1.5 for radius 0.5 and half segment 1.
    s.halfSegment = halfSegment;
    return s;
}

struct OverlapCase {
    std::string name;
    WorldSolid a, b;
    bool overlaps;
};

class GeometryOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(GeometryOverlap, AgreesBothWays) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(engine::detail::Overlaps(c.a, c.b), c.overlaps);
    // Repeated with the solids swapped, because the answer must not depend on which one comes
    // first.
    EXPECT_EQ(engine::detail::Overlaps(c.b, c.a), c.overlaps);
}

// Contact without depth counts as no overlap, as the boxes sharing a face show. The bars have half
// diagonals of 0.141 each, 0.283 together, so they are apart at 0.3 and overlap at 0.27. The
// sphere near the corner is within 0.5 on each axis, but its centre is 0.566 from the corner at
// (0.5, 0.5). The lying capsules have a radius of 0.4 and pass 0.45 or 0.35 above the box. The
// crossed capsules have radii adding up to 0.6 and lie 0.7 or 0.5 apart.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeometryOverlap,
    testing::Values(
        OverlapCase{"BoxesApart", Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), Box({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}),
                    false},
        OverlapCase{"BoxesSharingAFaceOnlyTouch", Box({0, 0, 0}, Vec3(0.5f)), Box({1, 0, 0}, Vec3(0.5f)),
                    false},
        OverlapCase{"BoxesInterpenetrating", Box({0, 0, 0}, Vec3(0.5f)), Box({0.9f, 0.2f, 0}, Vec3(0.5f)),
                    true},
        OverlapCase{"BoxInsideBox", Box({0, 0, 0}, Vec3(2)), Box({0.5f, 0, 0}, Vec3(0.1f)), true},
        // A 45° diamond reaches 0.707 along x: it misses a box whose face is at 0.75 ...
        OverlapCase{"TurnedBoxCornerShortOfFace", Box({0, 0, 0}, Vec3(0.5f), {0, 45, 0}),
                    Box({1.25f, 0, 0}, Vec3(0.5f)), false},
        // ... and reaches one whose face is at 0.65, which unturned it would not.
        OverlapCase{"TurnedBoxCornerReachesFace", Box({0, 0, 0}, Vec3(0.5f), {0, 45, 0}),
                    Box({1.15f, 0, 0}, Vec3(0.5f)), true},
        // Two diamond-section bars crossing one above the other: only an edge-edge axis parts them.
        OverlapCase{"BarsSeparatedOnlyByEdgeAxis", Box({0, 0, 0}, {2, 0.1f, 0.1f}, {45, 0, 0}),
                    Box({0, 0.3f, 0}, {0.1f, 0.1f, 2}, {0, 0, 45}), false},
        OverlapCase{"BarsCrossingThroughEachOther", Box({0, 0, 0}, {2, 0.1f, 0.1f}, {45, 0, 0}),
                    Box({0, 0.27f, 0}, {0.1f, 0.1f, 2}, {0, 0, 45}), true},
        OverlapCase{"SphereNearBoxCorner", Box({0, 0, 0}, Vec3(0.5f)), Sphere({0.9f, 0.9f, 0}, 0.5f), false},
        OverlapCase{"SphereReachingBoxFace", Box({0, 0, 0}, Vec3(0.5f)), Sphere({0.9f, 0, 0}, 0.5f), true},
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresOverlap", Sphere({0, 0, 0}, 1), Sphere({1.99f, 0, 0}, 1), true},
        OverlapCase{"UprightCapsuleBesideBox", Box({0, 0, 0}, Vec3(0.5f)), Capsule({1.0f, 0, 0}, 0.45f, 1),
                    false},
        OverlapCase{"UprightCapsuleTouchingBox", Box({0, 0, 0}, Vec3(0.5f)), Capsule({0.9f, 0, 0}, 0.45f, 1),
                    true},
        // Lying capsule passing over a box: only the middle of its segment comes near.
        OverlapCase{"LyingCapsuleAboveBox", Box({0, 0, 0}, Vec3(0.5f)),
                    Capsule({0, 0.95f, 0}, 0.4f, 3, {0, 0, 90}), false},
        OverlapCase{"LyingCapsuleGrazingBox", Box({0, 0, 0}, Vec3(0.5f)),
                    Capsule({0, 0.85f, 0}, 0.4f, 3, {0, 0, 90}), true},
        OverlapCase{"CapsuleEndNearSphere", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0, 2.1f, 0}, 0.5f), false},
        OverlapCase{"CapsuleSideNearSphere", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0.9f, 0.5f, 0}, 0.5f),
                    true},
        OverlapCase{"CrossedCapsulesApart", Capsule({0, 0, 0}, 0.3f, 2),
                    Capsule({0, 0, 0.7f}, 0.3f, 2, {0, 0, 90}), false},
        OverlapCase{"CrossedCapsulesTouching", Capsule({0, 0, 0}, 0.3f, 2),
                    Capsule({0, 0, 0.5f}, 0.3f, 2, {0, 0, 90}), true}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// One ray with its expected result; distance and normal are read only when a hit is expected.
struct RayCase {
    std::string name;
    WorldSolid solid;
    Vec3 origin, direction;
    float maxDistance;
    bool hits;
    float distance;
    Vec3 normal;
};

class GeometryRay : public testing::TestWithParam<RayCase> {};

TEST_P(GeometryRay, FindsFirstEntry) {
    const RayCase& c = GetParam();
    // The direction is normalised so that distances along the ray come out in world units, as do
    // the limit and the expected value.
    auto hit = engine::detail::Raycast(c.solid, c.origin, glm::normalize(c.direction), c.maxDistance);
    // Ends the test on a mismatch, so the result is not read below when there is none.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits)
        return;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
}

// Only entering a surface counts, so a ray that starts inside a solid hits nothing. The box's face
// is 4.5 away, which a limit of 4 does not reach. For the turned box the face satisfies z - x =
// 0.707, so at z = 0.1 it is met at x = -0.607, 4.393 from the start. The capsule's top is at 1 +
// 0.5 = 1.5: a ray from y = 5 meets it after 3.5, and one passing at y = 1.6 misses.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeometryRay,
    testing::Values(
        RayCase{"BoxFront", Box({0, 0, 0}, Vec3(0.5f)), {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
        RayCase{"BoxFromAbove",
                Box({0, 0, 0}, {2, 0.25f, 2}),
                {0.3f, 10, 0.3f},
                {0, -1, 0},
                100,
                true,
                9.75f,
                {0, 1, 0}},
        // Turned 45° about Y, the face met at z = 0.1 lies on -x·0.707 + z·0.707 = 0.5.
        RayCase{"TurnedBox",
                Box({0, 0, 0}, Vec3(0.5f), {0, 45, 0}),
                {-5, 0, 0.1f},
                {1, 0, 0},
                100,
                true,
                5.0f - (0.5f / 0.70710678f - 0.1f),
                {-0.70710678f, 0, 0.70710678f}},
        RayCase{"BoxTooFar", Box({0, 0, 0}, Vec3(0.5f)), {-5, 0, 0}, {1, 0, 0}, 4, false, 0, {}},
        RayCase{"BoxBehind", Box({0, 0, 0}, Vec3(0.5f)), {-5, 0, 0}, {-1, 0, 0}, 100, false, 0, {}},
        RayCase{"StartingInsideBox", Box({0, 0, 0}, Vec3(0.5f)), {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        RayCase{"BoxMissedBeside", Box({0, 0, 0}, Vec3(0.5f)), {-5, 0.6f, 0}, {1, 0, 0}, 100, false, 0, {}},
        RayCase{"Sphere", Sphere({0, 0, 3}, 1), {0, 0, 0}, {0, 0, 1}, 100, true, 2, {0, 0, -1}},
        RayCase{"StartingInsideSphere", Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"CapsuleSide",
                Capsule({0, 0, 0}, 0.5f, 1),
                {-3, 0.5f, 0},
                {1, 0, 0},
                100,
                true,
                2.5f,
                {-1, 0, 0}},
        RayCase{"CapsuleCap", Capsule({0, 0, 0}, 0.5f, 1), {0, 5, 0}, {0, -1, 0}, 100, true, 3.5f, {0, 1, 0}},
        RayCase{"CapsuleMissedAboveCap",
                Capsule({0, 0, 0}, 0.5f, 1),
                {-3, 1.6f, 0},
                {1, 0, 0},
                100,
                false,
                0,
                {}}),
    [](const testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(GeometryBounds, CoverTurnedBoxAndLyingCapsule) {
    auto box = engine::detail::BoundsOf(Box({1, 0, 0}, {1, 0.5f, 0.5f}, {0, 90, 0}));
    // The quarter turn about Y swaps the extents along x and z, so the box covers 1 ± 0.5 in x and
    // ± 1 in z.
    EXPECT_NEAR(box.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.max.x, 1.5f, 1e-5f);
    EXPECT_NEAR(box.min.z, -1.0f, 1e-5f);
    EXPECT_NEAR(box.max.z, 1.0f, 1e-5f);
    auto capsule = engine::detail::BoundsOf(Capsule({0, 0, 0}, 0.5f, 1, {0, 0, 90}));
    // The turn about Z lays the capsule along x, where it reaches 1 + 0.5 = 1.5, while in y only
    // the radius is left.
    EXPECT_NEAR(capsule.min.x, -1.5f, 1e-5f);
    EXPECT_NEAR(capsule.max.x, 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.max.y, 0.5f, 1e-5f);
}

} // namespace
