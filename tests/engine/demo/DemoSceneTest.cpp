// The demo scene runs headless too: steering, ploughing and the UI layout need no window.
#include "engine/demo/DemoScene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Members are built in declaration order and destroyed in reverse, so the scene comes after the
// scenes, world and input it is given and goes away before them.
struct Demo : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Input input;
    demo::DemoScene scene{scenes, world, input, nullptr, nullptr};
    double now = 0;

    Demo() {
        // The fixed step turns frame counts into simulated time: 60 frames are one second, 150 are
        // two and a half.
        loop.SetFixedFrameDelta(1.0f / 60.0f);
        input.SetScreenSize({540, 960});
    }
    // One frame with the given input applied after the frame's reset, as the platform loop does.
    template <class Feed>
    void Frame(Feed feed) {
        input.BeginFrame(now += 1.0 / 60.0);
        feed(input);
        loop.Tick(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame([](Input&) {});
    }
};

} // namespace

TEST_F(Demo, BuildsAFewHundredInstancedTilesInThreeStages) {
    scene.Build(false);
    ASSERT_EQ(scene.Tiles().size(), size_t(demo::DemoScene::kFields * 100));
    int stages[3] = {};
    for (const auto& t : scene.Tiles())
        ++stages[t.stage];
    EXPECT_EQ(stages[0], 100);
    EXPECT_EQ(stages[1], 100);
    EXPECT_EQ(stages[2], 100);
    RenderFrame frame;
    ASSERT_TRUE(world.Collect(frame));
    PrepareFrame(frame, resources);
    size_t tileBatches = 0;
    // The comparison adds 0 or 1, so this counts the batches that use the tile mesh.
    for (const DrawBatch& b : frame.draws->Batches())
        tileBatches += b.mesh == resources.FindMesh("demo.tile");
    EXPECT_EQ(tileBatches, 1u); // every visible tile in one draw
}

TEST_F(Demo, ArrowKeysDriveTheTractorNorthAndPloughTiles) {
    scene.Build(false);
    Vec3 start = scene.TractorPosition();
    Frame([](Input& in) { in.KeyDown(Key::Up); });
    // No KeyUp is ever fed, so the key stays held through these empty frames.
    Frames(150); // held for two and a half seconds
    Vec3 end = scene.TractorPosition();
    EXPECT_GT(end.z - start.z, 5.0f);
    EXPECT_NEAR(end.x, start.x, 0.05f);
    EXPECT_GT(scene.Worked(), 2);
    int wet = 0;
    for (const auto& t : scene.Tiles())
        wet += t.stage == 1 && t.center.z < 12; // front field tiles now ploughed
    EXPECT_EQ(wet, scene.Worked());
}

TEST_F(Demo, DraggingActsAsAStickWithADeadZone) {
    scene.Build(false);
    Vec3 start = scene.TractorPosition();
    Frame([](Input& in) { in.PointerDown(0, PointerKind::Mouse, {270, 700}); });
    // This is 3 pixels from the press point, and the pointer then stays there, still pressed, for
    // 30 frames.
    Frame([](Input& in) { in.PointerMove(0, {273, 700}); }); // inside the dead zone
    Frames(30);
    EXPECT_NEAR(glm::length(scene.TractorPosition() - start), 0.0f, 1e-4f);
    Frame([](Input& in) { in.PointerMove(0, {270 + 150, 700}); }); // a full-speed drag to the right
    Frames(90);
    Vec3 moved = scene.TractorPosition() - start;
    EXPECT_GT(moved.x, 2.0f); // screen right is world +X
    Frame([](Input& in) { in.PointerUp(0, {420, 700}); });
    // Taken after the frame that carries the release, so only later movement would count as drift.
    Vec3 released = scene.TractorPosition();
    Frames(30);
    EXPECT_NEAR(glm::length(scene.TractorPosition() - released), 0.0f, 1e-4f);
}

TEST_F(Demo, AutopilotDrivesUntilTheFirstTouch) {
    scene.Build(true);
    Frames(120);
    Vec3 driving = scene.TractorPosition();
    // The distance is measured from the literal point (-0.5, 0, -3), not from a recorded start.
    EXPECT_GT(glm::length(driving - Vec3(-0.5f, 0, -3.0f)), 3.0f);
    Frame([](Input& in) { in.PointerDown(0, PointerKind::Touch, {100, 100}); });
    // Press and release share one position, so the tap itself steers nowhere. The 60 frames that
    // follow show that the autopilot does not resume once the pointer is gone.
    Frame([](Input& in) { in.PointerUp(0, {100, 100}); });
    Vec3 stopped = scene.TractorPosition();
    Frames(60);
    EXPECT_NEAR(glm::length(scene.TractorPosition() - stopped), 0.0f, 1e-4f);
}

TEST_F(Demo, TheCameraFollowsTheTractorAndSeesIt) {
    scene.Build(false);
    Frame([](Input& in) { in.KeyDown(Key::Right); });
    Frames(120);
    Vec3 s = scene.GameCamera().WorldToScreenPoint(scene.TractorPosition());
    // On the 540 by 960 screen the tractor must lie between x 135 and 405 and y 288 and 768, with
    // positive depth.
    EXPECT_GT(s.x, 540 * 0.25f);
    EXPECT_LT(s.x, 540 * 0.75f);
    EXPECT_GT(s.y, 960 * 0.3f);
    EXPECT_LT(s.y, 960 * 0.8f);
    EXPECT_GT(s.z, 0);
}

TEST_F(Demo, UiDrawsTheStickWhereTheThumbIs) {
    scene.Build(false);
    Batch2D idle, held;
    scene.DrawUi(idle, {540, 960});
    Frame([](Input& in) { in.PointerDown(0, PointerKind::Touch, {120, 640}); });
    scene.DrawUi(held, {540, 960});
    EXPECT_GT(idle.QuadCount(), 8u);
    // The stick's base is centred on the press point while held.
    bool found = false;
    // Each quad has four vertices, and vertices 0 and 2 are opposite corners, so their midpoint is
    // its centre. Testing i + 3 keeps all four indices in range, even for an empty batch.
    for (size_t i = 0; i + 3 < held.Vertices().size(); i += 4) {
        Vec2 centre = (held.Vertices()[i].position + held.Vertices()[i + 2].position) * 0.5f;
        found |= glm::length(centre - Vec2(120, 640)) < 1.0f;
    }
    EXPECT_TRUE(found);
}
