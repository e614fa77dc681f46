/*
 * Checks the conversions between world and screen for perspective and orthographic cameras, along
 * with picking rays, frustum tests and the view matrix. The tests start from one camera facing +Z
 * with a 540 by 960 viewport, and some then turn it with LookAt. A screen point holds pixels in x
 * and y, with y growing downward, and the distance along the view direction in z. That third value
 * is what lets a screen point be turned back into a world point.
 */
#include "engine/render/CameraView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both projection settings are filled in, so a test can switch kind without further setup. The
// clip range of 0.5 to 200 decides the near and far cases below.
CameraView LookingNorthFrom(Vec3 position, ProjectionKind kind = ProjectionKind::Perspective) {
    CameraView c;
    c.projection = kind;
    c.position = position;
    c.rotation = kIdentityRotation; // +Z is north
    c.viewportSize = {540, 960};
    c.fieldOfView = 60;
    c.orthographicSize = 10;
    c.nearClip = 0.5f;
    c.farClip = 200;
    return c;
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(CameraProjection, PointAheadLandsInTheCentreAtItsDistance) {
    for (auto kind : {ProjectionKind::Perspective, ProjectionKind::Orthographic}) {
        CameraView c = LookingNorthFrom({0, 0, 0}, kind);
        Vec3 s = c.WorldToScreenPoint({0, 0, 10});
        // Half of 540 by 960 is (270, 480). The depth is 10 for both kinds, so it is a distance in
        // world units and not a normalised depth value.
        ExpectNear(s, {270, 480, 10});
    }
}

TEST(CameraProjection, RightIsRightAndUpIsUpOnScreen) {
    CameraView c = LookingNorthFrom({0, 0, 0});
    Vec3 right = c.WorldToScreenPoint({1, 0, 10});
    Vec3 up = c.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_LT(up.y, 480); // screen y grows downward
    EXPECT_NEAR(up.x, 270, 1e-3f);
}

TEST(CameraProjection, TopEdgeOfThePerspectiveViewMatchesTheFieldOfView) {
    CameraView c = LookingNorthFrom({0, 0, 0});
    // The 60 degree field of view is vertical, so half of it is 30 degrees, and at distance 10 the
    // top edge is about 5.77 up. The width follows from the aspect ratio: 5.77 * 540 / 960 is
    // about 3.25.
    float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;
    EXPECT_NEAR(c.WorldToScreenPoint({0, halfHeight, 10}).y, 0.0f, 1e-2f);
    float halfWidth = halfHeight * 540.0f / 960.0f;
    EXPECT_NEAR(c.WorldToScreenPoint({-halfWidth, 0, 10}).x, 0.0f, 1e-2f);
}

TEST(CameraProjection, BehindTheCameraHasNegativeDepth) {
    CameraView c = LookingNorthFrom({0, 0, 0});
    // A point behind the camera still gets screen coordinates, so callers have to check the sign
    // of z before using x and y.
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}).z, 0);
}

struct RoundTripCase {
    ProjectionKind kind;
    Vec3 position;
    Vec3 target;
    Vec3 world;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldUndoesWorldToScreen) {
    const auto& p = GetParam();
    CameraView c = LookingNorthFrom(p.position, p.kind);
    c.LookAt(p.target);
    Vec3 screen = c.WorldToScreenPoint(p.world);
    // The full screen point is passed back, depth included, since x and y alone describe a whole
    // ray.
    ExpectNear(c.ScreenToWorldPoint(screen), p.world, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRoundTrip,
    ::testing::Values(RoundTripCase{ProjectionKind::Perspective, {0, 12, -10}, {0, 0, 4}, {3, 0, 6}},
                      RoundTripCase{ProjectionKind::Perspective, {5, 3, 5}, {0, 0, 0}, {-2, 1, -1}},
                      RoundTripCase{ProjectionKind::Orthographic, {0, 20, -20}, {0, 0, 0}, {4, 0, 2}},
                      RoundTripCase{ProjectionKind::Orthographic, {1, 1, 1}, {1, 1, 10}, {-3, 2, 7}}));

TEST(CameraRay, RayThroughAProjectedPointHitsIt) {
    CameraView c = LookingNorthFrom({0, 15, -12});
    c.LookAt({0, 0, 5});
    Vec3 tile(3, 0, 8);
    Vec3 s = c.WorldToScreenPoint(tile);
    Ray ray = c.ScreenPointToRay({s.x, s.y});
    float t = 0;
    // The tile lies at height 0, so the ray through its pixel must meet the ground plane there and
    // nowhere else.
    ASSERT_TRUE(ray.IntersectGround(0, t));
    ExpectNear(ray.At(t), tile, 2e-3f);
    // With a direction of length 1, the ray parameter t is also the distance travelled.
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST(CameraRay, OrthographicRaysAreParallelToForward) {
    CameraView c = LookingNorthFrom({0, 10, 0}, ProjectionKind::Orthographic);
    c.LookAt({0, 0, 10});
    Ray a = c.ScreenPointToRay({0, 0}), b = c.ScreenPointToRay({540, 960});
    ExpectNear(a.direction, c.Forward(), 1e-5f);
    ExpectNear(b.direction, c.Forward(), 1e-5f);
    // Orthographic rays differ by where they start and not by direction, so opposite screen
    // corners must give separate origins.
    EXPECT_GT(glm::length(a.origin - b.origin), 1.0f);
}

TEST(CameraRay, RayParallelToGroundOrPointingAwayMisses) {
    // The first ray runs level at height 1 and has no crossing. The second starts above the ground
    // and climbs, so its crossing lies behind the start.
    Ray flat{{0, 1, 0}, {0, 0, 1}};
    Ray up{{0, 1, 0}, {0, 1, 0}};
    float t = 0;
    EXPECT_FALSE(flat.IntersectGround(0, t));
    EXPECT_FALSE(up.IntersectGround(0, t));
}

TEST(CameraFrustum, ContainsWhatProjectsIntoTheViewport) {
    CameraView c = LookingNorthFrom({0, 10, -10});
    c.LookAt({0, 0, 5});
    Frustum f = c.GetFrustum();
    for (Vec3 p : {Vec3(0, 0, 5), Vec3(2, 0, 0), Vec3(-3, 1, 12)}) {
        Vec3 s = c.WorldToScreenPoint(p);
        bool onScreen =
            s.x >= 0 && s.x <= 540 && s.y >= 0 && s.y <= 960 && s.z > c.nearClip && s.z < c.farClip;
        // The expected answer comes from projecting the same point, so the frustum planes and the
        // projection cannot drift apart unnoticed.
        EXPECT_EQ(f.Contains(p), onScreen) << p.x << "," << p.y << "," << p.z;
    }
    EXPECT_FALSE(f.Contains({0, 10, -20})); // behind
    EXPECT_FALSE(f.Contains({500, 0, 5}));  // far to the side
    EXPECT_FALSE(f.Contains({0, 0, 1000})); // past the far plane
}

struct BoxCase {
    const char* name;
    Bounds box;
    bool visible;
};

class CameraFrustumBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CameraFrustumBoxes, BoxTest) {
    CameraView c = LookingNorthFrom({0, 0, 0});
    EXPECT_EQ(c.IsVisible(GetParam().box), GetParam().visible) << GetParam().name;
}

// At distance 10 the left edge is at about -3.25. The straddling box spans -3.75 to -2.75 and
// counts as visible, while the next spans -5 to -4 and lies fully outside. The box around the
// camera shows that none of its corners need be in view, and an empty box is not visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFrustumBoxes,
    ::testing::Values(
        BoxCase{"ahead", Bounds::FromCenterSize({0, 0, 10}, Vec3(1)), true},
        BoxCase{"straddles the left edge", Bounds::FromCenterSize({-3.25f, 0, 10}, Vec3(1)), true},
        BoxCase{"just past the left edge", Bounds::FromCenterSize({-4.5f, 0, 10}, Vec3(1)), false},
        BoxCase{"behind", Bounds::FromCenterSize({0, 0, -5}, Vec3(1)), false},
        BoxCase{"around the camera", Bounds::FromCenterSize({0, 0, 0}, Vec3(4)), true},
        BoxCase{"beyond far", Bounds::FromCenterSize({0, 0, 300}, Vec3(10)), false},
        BoxCase{"empty", Bounds(), false}));

TEST(CameraFrustum, SphereTestAgreesWithTheEdge) {
    CameraView c = LookingNorthFrom({0, 0, 0});
    Frustum f = c.GetFrustum();
    float halfWidth = std::tan(glm::radians(30.0f)) * 10.0f * 540.0f / 960.0f;
    // The edge plane is slanted, so 0.4 sideways is about 0.38 straight out from it, within the
    // radius of 0.5. Moving 1.0 sideways gives about 0.95, which is beyond it.
    EXPECT_TRUE(f.IntersectsSphere({-halfWidth - 0.4f, 0, 10}, 0.5f));
    EXPECT_FALSE(f.IntersectsSphere({-halfWidth - 1.0f, 0, 10}, 0.5f));
}

TEST(CameraViewMatrix, MovesTheCameraToTheOriginLookingDownMinusZ) {
    CameraView c = LookingNorthFrom({1, 2, 3});
    c.LookAt({1, 2, 10});
    // The point is 7 ahead of the camera, from z = 3 to z = 10. In view space forward is -Z, so it
    // lands at -7, although the camera's own forward in the world is +Z.
    Vec4 eye = c.ViewMatrix() * Vec4(1, 2, 10, 1);
    ExpectNear(Vec3(eye), {0, 0, -7});
}
