#include "engine/render/Lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

CameraView FarmCamera() {
    CameraView c;
    c.position = {0, 18, -14};
    c.LookAt({0, 0, 4});
    c.fieldOfView = 50;
    return c;
}

Vec3 ToMap(const ShadowPlan& plan, Vec3 world) {
    Vec4 p = plan.lightViewProjection * Vec4(world, 1.0f);
    return Vec3(p) / p.w * 0.5f + 0.5f;
}

} // namespace

// The contract a quality controller relies on: switching quality off removes the shadow pass at once,
// switching it on brings it back, and depth bias and distance can be changed every step.
TEST(ShadowSwitch, DisableRemovesThePassAndHardOnlyBringsItBackWithOneTap) {
    ShadowSettings s;
    EXPECT_EQ(s.quality, ShadowQuality::All);
    EXPECT_TRUE(PlanShadows(FarmCamera(), {}, s).enabled);
    EXPECT_EQ(PlanShadows(FarmCamera(), {}, s).filterRadius, 1);
    s.quality = ShadowQuality::Disable;
    EXPECT_FALSE(PlanShadows(FarmCamera(), {}, s).enabled);
    s.quality = ShadowQuality::HardOnly;
    ShadowPlan hard = PlanShadows(FarmCamera(), {}, s);
    EXPECT_TRUE(hard.enabled);
    EXPECT_EQ(hard.filterRadius, 0);
}

struct OffCase {
    const char* name;
    float distance;
    float strength;
};

class ShadowSwitchOff : public ::testing::TestWithParam<OffCase> {};

TEST_P(ShadowSwitchOff, NothingToShadowMeansNoPass) {
    ShadowSettings s;
    s.distance = GetParam().distance;
    s.strength = GetParam().strength;
    EXPECT_FALSE(PlanShadows(FarmCamera(), {}, s).enabled) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowSwitchOff,
                         ::testing::Values(OffCase{"blended to zero distance", 0.0f, 0.6f},
                                           OffCase{"inside the near plane", 0.2f, 0.6f},
                                           OffCase{"no strength", 40.0f, 0.0f},
                                           OffCase{"nonsense distance", -5.0f, 0.6f}));

TEST(ShadowSwitch, DistanceSizesTheShadowedAreaAndItsFade) {
    ShadowSettings near, far;
    near.distance = 20;
    far.distance = 60;
    ShadowPlan a = PlanShadows(FarmCamera(), {}, near), b = PlanShadows(FarmCamera(), {}, far);
    EXPECT_LT(a.radius, b.radius);
    EXPECT_LT(a.texelWorld, b.texelWorld); // a shorter distance buys sharper shadows
    EXPECT_FLOAT_EQ(a.fadeEnd, 20.0f);
    EXPECT_LT(a.fadeStart, a.fadeEnd);
    // The far camera clip caps the distance.
    CameraView short_ = FarmCamera();
    short_.farClip = 30;
    EXPECT_FLOAT_EQ(PlanShadows(short_, {}, far).fadeEnd, 30.0f);
}

TEST(ShadowSwitch, DepthBiasScalesWithTexelsAndBlendsLinearly) {
    ShadowSettings s;
    s.depthBias = 1;
    ShadowPlan one = PlanShadows(FarmCamera(), {}, s);
    s.depthBias = 2;
    ShadowPlan two = PlanShadows(FarmCamera(), {}, s);
    EXPECT_GT(one.depthBias, 0);
    EXPECT_NEAR(two.depthBias, 2 * one.depthBias, 1e-7f);
    s.depthBias = 0;
    EXPECT_EQ(PlanShadows(FarmCamera(), {}, s).depthBias, 0.0f);
}

TEST(ShadowSwitch, LerpBlendsValuesAndSwitchesQualityOnlyAtTheEnd) {
    ShadowSettings on, off;
    on.depthBias = 1.0f;
    on.distance = 40.0f;
    off.quality = ShadowQuality::Disable;
    off.depthBias = 0;
    off.distance = 0;
    ShadowSettings half = ShadowSettings::Lerp(on, off, 0.5f);
    EXPECT_FLOAT_EQ(half.depthBias, 0.5f);
    EXPECT_FLOAT_EQ(half.distance, 20.0f);
    EXPECT_EQ(half.quality, ShadowQuality::All);
    EXPECT_EQ(ShadowSettings::Lerp(on, off, 1.0f).quality, ShadowQuality::Disable);
    EXPECT_FLOAT_EQ(ShadowSettings::Lerp(on, off, 7.0f).distance, 0.0f); // clamped
    EXPECT_FLOAT_EQ(ShadowSettings::Lerp(on, off, -1.0f).distance, 40.0f);
}

TEST(ShadowPlanMath, EverythingTheCameraSeesNearbyLandsInTheMap) {
    CameraView cam = FarmCamera();
    ShadowSettings s;
    s.distance = 40;
    ShadowPlan plan = PlanShadows(cam, {}, s);
    for (float depth : {1.0f, 10.0f, 25.0f, 39.0f}) {
        for (Vec2 corner : {Vec2(0, 0), Vec2(540, 0), Vec2(0, 960), Vec2(540, 960), Vec2(270, 480)}) {
            Vec3 world = cam.ScreenToWorldPoint(Vec3(corner, depth));
            Vec3 m = ToMap(plan, world);
            EXPECT_GE(m.x, 0.0f);
            EXPECT_LE(m.x, 1.0f);
            EXPECT_GE(m.y, 0.0f);
            EXPECT_LE(m.y, 1.0f);
            EXPECT_GT(m.z, 0.0f);
            EXPECT_LT(m.z, 1.0f);
        }
    }
}

TEST(ShadowPlanMath, HigherAlongTheLightIsNearerInTheMap) {
    ShadowPlan plan = PlanShadows(FarmCamera(), {{0, -1, 0}}, {});
    Vec3 ground = ToMap(plan, {0, 0, 5}), roof = ToMap(plan, {0, 3, 5});
    EXPECT_LT(roof.z, ground.z);
    EXPECT_NEAR(roof.x, ground.x, 1e-4f);
    EXPECT_NEAR(roof.y, ground.y, 1e-4f);
    // A tall caster behind the camera (towards the sun) is still inside the caster volume.
    EXPECT_TRUE(plan.casterVolume.Contains(plan.center + Vec3(0, plan.radius + 20, 0)));
}

TEST(ShadowPlanMath, TurningTheCameraKeepsTheMapScale) {
    CameraView a = FarmCamera(), b = FarmCamera();
    b.LookAt({10, 0, 10});
    EXPECT_NEAR(PlanShadows(a, {}, {}).texelWorld, PlanShadows(b, {}, {}).texelWorld, 1e-6f);
}

TEST(ShadowPlanMath, OrthographicCamerasGetShadowsToo) {
    CameraView c = FarmCamera();
    c.projection = ProjectionKind::Orthographic;
    c.orthographicSize = 12;
    ShadowPlan plan = PlanShadows(c, {}, {});
    EXPECT_TRUE(plan.enabled);
    EXPECT_GT(plan.radius, 12);
}

// Casting into what is seen keeps a caster; shading only the unseen rest of the map's square does not.
TEST(ShadowPlanMath, CastersAreThoseWhoseShadowFallsInView) {
    const CameraView cam = FarmCamera();
    for (Vec3 light : {Vec3(0, -1, 0), Vec3(-0.35f, -1.0f, 0.45f), Vec3(0.8f, -0.5f, -0.2f)}) {
        const ShadowPlan plan = PlanShadows(cam, {light}, {});
        const Vec3 toSun = -plan.lightDirection;
        for (Vec2 pixel : {Vec2(270, 480), Vec2(5, 950), Vec2(535, 200), Vec2(270, 20)}) {
            const Ray ray = cam.ScreenPointToRay(pixel);
            float t = 0;
            ASSERT_TRUE(ray.IntersectGround(0, t));
            const Vec3 seen = ray.At(std::min(t, 30.0f));
            for (float up : {0.0f, 3.0f, 15.0f})
                EXPECT_TRUE(plan.casterVolume.Contains(seen + toSun * up)) << pixel.x << "," << pixel.y;
        }
        // Beside the view, in the map, shading ground nobody sees.
        const Vec3 aside = plan.center + cam.Right() * (plan.radius * 0.9f) + Vec3(0, 1, 0);
        EXPECT_TRUE(plan.mapVolume.Contains(aside));
        EXPECT_FALSE(plan.casterVolume.Contains(aside));
    }
}

// More points than the hull takes: their box across the light still holds every one of them.
TEST(ShadowPlanMath, ManyReceiversSweepTheirBox) {
    const ShadowPlan plan = PlanShadows(FarmCamera(), {}, {});
    std::vector<Vec3> points;
    for (int i = 0; i < 60; ++i)
        points.push_back({std::sin(i * 0.7f) * 8, (i % 3) * 0.5f, 4 + std::cos(i * 1.3f) * 8});
    const ConvexVolume volume = SweepTowardsLight(plan, points.data(), points.size());
    Vec3 deepest = points.front();
    for (Vec3 p : points) {
        EXPECT_TRUE(volume.Contains(p));
        if (glm::dot(p, plan.lightDirection) > glm::dot(deepest, plan.lightDirection))
            deepest = p;
    }
    EXPECT_TRUE(volume.Contains(deepest - plan.lightDirection * 10.0f)) << "towards the sun";
    EXPECT_FALSE(volume.Contains(deepest + plan.lightDirection * 0.5f)) << "behind every receiver";
}

// Receivers on a flat farm: casters above what is seen stay, those that would only shade the view's
// depth below the ground go.
TEST(ShadowPlanMath, CastersFitTheReceiversInView) {
    const CameraView cam = FarmCamera();
    const ShadowPlan plan = PlanShadows(cam, {{-0.35f, -1.0f, 0.45f}}, {});
    const Bounds farm{{-40, -0.5f, -40}, {40, 2, 40}};
    const ConvexVolume fitted = FitCastersToReceivers(plan, cam, farm);
    const Vec3 toSun = -plan.lightDirection;
    for (Vec2 pixel : {Vec2(270, 480), Vec2(5, 950), Vec2(535, 300), Vec2(270, 100)}) {
        const Ray ray = cam.ScreenPointToRay(pixel);
        float t = 0;
        ASSERT_TRUE(ray.IntersectGround(0, t));
        if (t > plan.fadeEnd - 1)
            continue; // beyond the shadows' reach
        for (float up : {0.0f, 2.0f, 12.0f})
            EXPECT_TRUE(fitted.Contains(ray.At(t) + toSun * up)) << pixel.x << "," << pixel.y << " +" << up;
    }
    // The far edge of the shadowed view lies deep below the ground: swept up, it is no receiver's.
    const Vec3 deep = ViewSliceCorners(cam, plan.fadeEnd)[4];
    ASSERT_LT(deep.y, -5.0f);
    const Vec3 above = deep + toSun * ((3.0f - deep.y) / toSun.y);
    EXPECT_TRUE(plan.casterVolume.Contains(above));
    EXPECT_FALSE(fitted.Contains(above));
    // Nothing in view to receive: nothing casts.
    EXPECT_FALSE(FitCastersToReceivers(plan, cam, Bounds{}).Contains(plan.center));
}
