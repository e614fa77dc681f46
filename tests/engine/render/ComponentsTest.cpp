/*
 * Checks that render components reach the frame, with a real frame loop, scene manager and render
 * world instead of mocks. Components find the world through their scene manager and register with
 * it; world.Collect then fills a RenderFrame with the camera, light, shadow settings, draw list,
 * line ribbons and sprite canvases. Submission counts can be read right after Collect, but batches
 * and instances are read once PrepareFrame has built the draw list. The last two tests leave the
 * fixture aside and cover components that have no world or outlive it.
 */
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct World : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    // Declared after the loop, scenes and resources, so it is destroyed before them. Components
    // still alive in the scenes therefore outlive their world at the end of each fixture test.
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Test");
    MeshId tile = resources.AddMesh(MakeBox({1, 0.2f, 1}), "tile");
    MaterialId ground =
        resources.AddMaterial({"ground", {0.5f, 0.4f, 0.3f, 1}, Shading::Lit, true, true, false});

    // Tick(0) now advances the simulation by 0.02 s, so tests measure time by counting ticks: 15
    // of them make 0.3 s.
    World() { loop.SetFixedFrameDelta(0.02f); }

    Camera& AddCamera(Vec3 position, Vec3 target, int depth = 0) {
        SceneObject& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        // LookAt comes after SetPosition because the direction to the target depends on where the
        // camera stands.
        o.GetTransform().LookAt(target);
        Camera& c = o.AddComponent<Camera>();
        c.SetDepth(depth);
        return c;
    }
    MeshRenderer& AddTile(Vec3 position) {
        SceneObject& o = scene.CreateObject("Tile");
        o.GetTransform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(tile, ground);
    }
};

} // namespace

TEST_F(World, EnabledRenderersRegisterAndDisabledOnesLeave) {
    MeshRenderer& a = AddTile({0, 0, 0});
    MeshRenderer& b = AddTile({1, 0, 0});
    EXPECT_EQ(world.RenderableCount(), 2u);
    EXPECT_EQ(a.World(), &world); // found through the scene manager, no injection needed
    a.SetEnabled(false);
    EXPECT_EQ(world.RenderableCount(), 1u);
    // Deactivating the object must take the renderer out just as disabling the component does. It
    // stays inactive to the end, which is why the count below returns to 1 and not 2.
    b.Object().SetActive(false);
    EXPECT_EQ(world.RenderableCount(), 0u);
    a.SetEnabled(true);
    EXPECT_EQ(world.RenderableCount(), 1u);
    // Destroyed while still enabled, so the drop to 0 comes from the destruction itself. The count
    // is read after a tick.
    scenes.Destroy(a.Object());
    loop.Tick(0);
    EXPECT_EQ(world.RenderableCount(), 0u);
}

TEST_F(World, CollectSubmitsEveryRendererThroughTheMainCamera) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    // Six columns by five rows: x runs from -3 to 2 and, by integer division, z from -2 to 2. Tile
    // 8 lands at (-1, 0, -1). The whole grid is in view, so the batch below holds all 30.
    for (int i = 0; i < 30; ++i)
        AddTile({i % 6 - 3.0f, 0, i / 6 - 2.0f});
    RenderFrame frame;
    ASSERT_TRUE(world.Collect(frame));
    ASSERT_NE(frame.draws, nullptr);
    EXPECT_EQ(frame.draws->SubmissionCount(), 30u);
    PrepareFrame(frame, resources);
    ASSERT_EQ(frame.draws->Batches().size(), 1u); // one mesh, one look: one instanced draw
    EXPECT_EQ(frame.draws->Batches()[0].instanceCount, 30u);
}

// The override travels with the instance and not with the material. That is why two tiles of
// different colour still share one batch, and why the renderer without an override reports the
// material's base colour.
TEST_F(World, ColourOverrideIsPerRendererAndTheLookStaysShared) {
    MeshRenderer& a = AddTile({0, 0, 0});
    MeshRenderer& b = AddTile({1, 0, 0});
    a.SetColor({0.1f, 0.8f, 0.2f, 1});
    EXPECT_EQ(a.Color(), (Rgba{0.1f, 0.8f, 0.2f, 1}));
    EXPECT_EQ(b.Color(), (Rgba{0.5f, 0.4f, 0.3f, 1}));
    EXPECT_EQ(resources.GetMaterial(ground)->baseColor, (Rgba{0.5f, 0.4f, 0.3f, 1}));
    AddCamera({0, 10, -10}, {0, 0, 0});
    RenderFrame frame;
    world.Collect(frame);
    PrepareFrame(frame, resources);
    ASSERT_EQ(frame.draws->Batches().size(), 1u);
    EXPECT_EQ(frame.draws->Instances()[0].color, Color8::From({0.1f, 0.8f, 0.2f, 1}));
    EXPECT_EQ(frame.draws->Instances()[1].color, Color8::From({0.5f, 0.4f, 0.3f, 1}));
    // Clearing goes back to the material's colour rather than keeping the last override.
    a.ClearColor();
    EXPECT_FALSE(a.HasColorOverride());
    EXPECT_EQ(a.Color(), b.Color());
}

TEST_F(World, WorldBoundsFollowTheTransformAndDriveVisibility) {
    Camera& camera = AddCamera({0, 10, -10}, {0, 0, 0});
    MeshRenderer& r = AddTile({0, 0, 0});
    EXPECT_TRUE(camera.IsVisible(r.WorldBounds()));
    r.Object().GetTransform().SetPosition({0, 0, -100}); // behind the camera
    // The bounds are read straight after the move, with no tick or Collect in between, so they
    // have to follow the transform at once.
    EXPECT_NEAR(r.WorldBounds().Center().z, -100, 1e-4f);
    EXPECT_FALSE(camera.IsVisible(r.WorldBounds()));
    r.Object().GetTransform().SetLocalScale({4, 1, 4});
    EXPECT_NEAR(r.WorldBounds().Size().x, 4, 1e-4f);
}

TEST_F(World, TheLowestDepthIsTheMainCameraAndItUsesTheViewport) {
    EXPECT_EQ(world.MainCamera(), nullptr);
    RenderFrame frame;
    EXPECT_FALSE(world.Collect(frame));
    // The camera with the higher depth is created first, so picking by creation order would fail
    // here. Disabling the other one makes this the main camera.
    Camera& ui = AddCamera({0, 0, -5}, {0, 0, 0}, 10);
    Camera& game = AddCamera({0, 10, -10}, {0, 0, 0}, -1);
    EXPECT_EQ(world.MainCamera(), &game);
    game.SetEnabled(false);
    EXPECT_EQ(world.MainCamera(), &ui);
    world.SetViewportSize({1080, 1920});
    // The camera looks straight at the origin, so the point falls in the middle of the 1080 by
    // 1920 viewport.
    Vec3 centre = ui.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540, 1e-2f);
    EXPECT_NEAR(centre.y, 960, 1e-2f);
}

TEST_F(World, TheSunShinesAlongItsForwardAndCanTurnShadowsOff) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    DirectionalLight& light = sun.AddComponent<DirectionalLight>();
    light.SetIntensity(0.9f);
    RenderFrame frame;
    world.Collect(frame);
    Vec3 forward = sun.GetTransform().Forward();
    EXPECT_NEAR(glm::dot(frame.light.direction, forward), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.9f);
    EXPECT_EQ(frame.shadows.quality, world.Settings().shadows.quality);
    // The light's own switch turns shadows off in the collected frame, whatever quality the
    // world's settings ask for.
    light.SetCastsShadows(false);
    world.Collect(frame);
    EXPECT_EQ(frame.shadows.quality, ShadowQuality::Disable);
    world.Settings().shadows.distance = 12;
    light.SetCastsShadows(true);
    world.Collect(frame);
    EXPECT_FLOAT_EQ(frame.shadows.distance, 12.0f); // run-time settings reach the next frame
}

TEST_F(World, ParticleSystemsEmitSimulateInUpdateAndSubmit) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& o = scene.CreateObject("Dust");
    o.GetTransform().SetPosition({2, 0, 3});
    ParticleEmitterSettings settings;
    // Equal bounds leave no random spread in the lifetime, and a radius of 0 puts particles
    // exactly on the emitter, so the counts and the position below can be compared exactly.
    settings.startLifetime = {0.2f, 0.2f};
    settings.shapeRadius = 0;
    ParticleSystem& ps = o.AddComponent<ParticleSystem>(settings);
    ps.Emit(12);
    ASSERT_EQ(ps.AliveCount(), 12u);
    EXPECT_EQ(ps.Simulation().Particles()[0].position, Vec3(2, 0, 3));
    RenderFrame frame;
    world.Collect(frame);
    EXPECT_EQ(frame.draws->SubmissionCount(), 12u);
    for (int i = 0; i < 15; ++i)
        loop.Tick(0); // 0.3 s
    EXPECT_EQ(ps.AliveCount(), 0u);
    // At 50 per second each 0.02 s tick owes one particle. Five ticks give five, and the oldest is
    // at most 0.1 s old, so none has reached its 0.2 s lifetime.
    ps.SetRateOverTime(50);
    ps.Play();
    for (int i = 0; i < 5; ++i)
        loop.Tick(0); // 0.1 s at 50/s
    EXPECT_EQ(ps.AliveCount(), 5u);
    ps.Stop();
    ps.SetEnabled(false);
    // No tick has run since the count of 5, so the particles cannot have died of age.
    EXPECT_EQ(ps.AliveCount(), 0u);
}

TEST_F(World, LineRenderersAddRibbonsInWorldOrLocalSpace) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& o = scene.CreateObject("Guide");
    o.GetTransform().SetPosition({10, 0, 0});
    LineRenderer& line = o.AddComponent<LineRenderer>();
    // Two points give a ribbon of four vertices. The object stands at x = 10 and the points at x =
    // 0: in world space the object's position is ignored and the centre stays at 0, in local space
    // it moves to 10.
    line.SetPositions({{0, 0.05f, 0}, {0, 0.05f, 5}});
    line.Style().alignment = LineAlignment::Ground;
    RenderFrame frame;
    world.Collect(frame);
    ASSERT_NE(frame.lines, nullptr);
    ASSERT_EQ(frame.lines->vertices.size(), 4u);
    EXPECT_NEAR(frame.lines->bounds.Center().x, 0, 1e-4f);
    line.SetUseWorldSpace(false);
    world.Collect(frame);
    EXPECT_NEAR(frame.lines->bounds.Center().x, 10, 1e-4f);
    // The same frame object is collected into again, so ribbons from the previous Collect must be
    // cleared.
    line.SetEnabled(false);
    world.Collect(frame);
    EXPECT_TRUE(frame.lines->vertices.empty());
}

TEST_F(World, SpritesBecomeWorldCanvasesPlacedByTheirFacingFarToNear) {
    Camera& camera = AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& sign = scene.CreateObject("Sign");
    sign.GetTransform().SetPosition({2, 1, 0});
    SpriteRenderer& upright = sign.AddComponent<SpriteRenderer>();
    upright.SetSize({2, 1});
    // The texture id marks the sign, so the check on the order can tell the two canvases apart.
    // The sign is created before the icon, hence creation order would fail that check.
    upright.SetTexture(TextureId{3}, {0, 0, 0.5f, 1});
    SceneObject& icon = scene.CreateObject("Icon");
    icon.GetTransform().SetPosition({0, 0.05f, 20});
    SpriteRenderer& flat = icon.AddComponent<SpriteRenderer>();
    flat.SetFacing(SpriteFacing::Ground);
    flat.SetColor({1, 1, 1, 0.8f});

    RenderFrame frame;
    ASSERT_TRUE(world.Collect(frame));
    ASSERT_EQ(frame.world.size(), 2u);
    EXPECT_EQ(frame.world[0].batch->Commands().size(), 1u);
    // Far to near: the ground icon (20 units off) first, then the sign.
    EXPECT_EQ(frame.world[1].batch->Commands()[0].texture, TextureId{3});

    CameraView view = camera.View();
    // Canvas units are world units here and canvas y points down. For the sign at (2, 1, 0) the
    // canvas point (-1, -0.5) becomes x = 2 - 1 = 1 and y = 1 + 0.5 = 1.5.
    auto toWorld = [&](const SpriteRenderer& s, Vec2 canvas) {
        return Vec3(s.CanvasToWorld(view) * Vec4(canvas, 0, 1));
    };
    // The sign's top-left corner (canvas -1, -0.5) is up and to the left of its centre.
    Vec3 corner = toWorld(upright, {-1, -0.5f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.5f, 1e-5f);
    // The ground icon lies flat; canvas up points north.
    Vec3 north = toWorld(flat, {0, -0.5f});
    EXPECT_NEAR(north.y, 0.05f, 1e-5f);
    EXPECT_NEAR(north.z, 20.5f, 1e-5f);
    // The billboard turns with the camera: its canvas right is the camera's right.
    flat.SetFacing(SpriteFacing::Camera);
    // Subtracting the icon's position leaves a pure direction, which can be compared with the
    // camera's right.
    Vec3 right = toWorld(flat, {1, 0}) - icon.GetTransform().Position();
    EXPECT_NEAR(glm::dot(glm::normalize(right), view.Right()), 1.0f, 1e-5f);

    flat.SetEnabled(false);
    world.Collect(frame);
    EXPECT_EQ(frame.world.size(), 1u);
}

TEST_F(World, InstantiatedCopiesRegisterOnTheirOwn) {
    MeshRenderer& original = AddTile({0, 0, 0});
    original.SetColor({1, 0, 0, 1});
    SceneObject& copy = scenes.Instantiate(original.Object());
    auto* renderer = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(world.RenderableCount(), 2u);
    EXPECT_EQ(renderer->Color(), (Rgba{1, 0, 0, 1}));
    // Only the original leaves; the copy keeps its own registration.
    original.SetEnabled(false);
    EXPECT_EQ(world.RenderableCount(), 1u);
}

TEST(RenderWorldLifetime, ComponentsWithoutAWorldAreHarmless) {
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Bare");
    SceneObject& o = scene.CreateObject("Tile");
    MeshRenderer& r = o.AddComponent<MeshRenderer>(MeshId{1}, MaterialId{1});
    EXPECT_EQ(r.World(), nullptr);
    EXPECT_TRUE(r.WorldBounds().Empty());
    Camera& c = o.AddComponent<Camera>();
    // The point lies straight ahead, so it lands in the middle of the width the camera uses
    // without a world: 270 is half of 540.
    EXPECT_NEAR(c.WorldToScreenPoint({0, 0, 10}).x, 270, 1e-3f);
    o.SetActive(false);
    loop.Tick(0.016f);
}

TEST(RenderWorldLifetime, AWorldGoneBeforeItsComponentsIsForgotten) {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    auto world = std::make_unique<RenderWorld>(resources, &scenes);
    Scene& scene = scenes.CreateScene("Level");
    SceneObject& o = scene.CreateObject("Tile");
    MeshRenderer& r = o.AddComponent<MeshRenderer>(resources.AddMesh(MakeBox(Vec3(1))), MaterialId{});
    Camera& c = o.AddComponent<Camera>();
    ASSERT_EQ(r.World(), world.get());
    // Ends the world while its renderer and camera are still alive and enabled. Both must drop
    // their link to it, and the scene manager must no longer find it.
    world.reset();
    EXPECT_EQ(r.World(), nullptr);
    EXPECT_EQ(RenderWorld::Of(scenes), nullptr);
    r.SetEnabled(false); // must not touch the dead world
    c.SetEnabled(false);
    EXPECT_TRUE(r.WorldBounds().Empty());
}
