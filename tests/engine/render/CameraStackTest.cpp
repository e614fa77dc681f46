/*
 * Checks how cameras are divided between the world's main camera and the overlays stacked on a
 * base camera. Among enabled base cameras the lowest depth wins, and stacking a camera turns it
 * into an overlay, which takes it out of that choice. The tests change stacking, enabling and
 * lifetime, then ask the world or the base camera for the result.
 */
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Member order matters: the scene manager takes the loop, the world takes the resources and the
// scenes, and the scene is created last.
struct Stack : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Test");

    Camera& Add(const char* name, int depth) {
        Camera& c = scene.CreateObject(name).AddComponent<Camera>();
        c.SetDepth(depth);
        return c;
    }
};

} // namespace

TEST_F(Stack, AStackedCameraNeverBecomesTheMainCamera) {
    Camera& game = Add("GameCamera", 0);
    Camera& ui = Add("UICamera", -5); // a lower depth would otherwise win
    EXPECT_EQ(world.MainCamera(), &ui);
    game.AddToStack(ui);
    EXPECT_EQ(ui.RenderType(), CameraRenderType::Overlay);
    EXPECT_EQ(world.MainCamera(), &game);
    // Re-enabling an overlay keeps it out of the world's cameras.
    ui.SetEnabled(false);
    ui.SetEnabled(true);
    EXPECT_EQ(world.MainCamera(), &game);
    game.SetEnabled(false);
    // The remaining enabled camera is an overlay, so there is no main camera at all, and callers
    // must expect null.
    EXPECT_EQ(world.MainCamera(), nullptr);
    // Made a base camera again, it draws the world once more.
    ui.SetRenderType(CameraRenderType::Base);
    EXPECT_EQ(world.MainCamera(), &ui);
}

TEST_F(Stack, OverlaysKeepTheirOrderOnceEachAndNeverTheBaseItself) {
    Camera& game = Add("GameCamera", 0);
    Camera& ui = Add("UICamera", 1);
    Camera& debug = Add("DebugCamera", 2);
    game.AddToStack(ui);
    game.AddToStack(debug);
    game.AddToStack(ui);
    game.AddToStack(game);
    // Adding ui a second time neither duplicates it nor moves it behind debug, and stacking game
    // on itself is ignored.
    EXPECT_EQ(game.Stack(), (std::vector<Camera*>{&ui, &debug}));
    EXPECT_EQ(game.RenderType(), CameraRenderType::Base);
    game.RemoveFromStack(ui);
    EXPECT_EQ(game.Stack(), (std::vector<Camera*>{&debug}));
}

TEST_F(Stack, ADestroyedOverlayDropsOutOfTheStack) {
    Camera& game = Add("GameCamera", 0);
    Camera& ui = Add("UICamera", 1);
    game.AddToStack(ui);
    scenes.Destroy(ui.Object());
    // One frame runs before the stack is read, so the test does not require Destroy to take effect
    // at once.
    loop.Tick(0.02f);
    EXPECT_TRUE(game.Stack().empty());
    EXPECT_EQ(world.MainCamera(), &game);
}
