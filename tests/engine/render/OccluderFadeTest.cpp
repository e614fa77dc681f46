// A building between the camera and the focus turns see-through (a blended twin of its look, its
// colour kept) and comes back opaque, with its own colour, once nothing needs to be seen behind it.
#include "engine/render/OccluderFade.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FadeWorld : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Fade");
    MeshId box = resources.AddMesh(MakeBox({4, 4, 4}), "box");
    MaterialId look =
        resources.AddMaterial({"walls", {0.8f, 0.2f, 0.2f, 1}, Shading::Lit, true, true, false});

    FadeWorld() {
        loop.SetFixedFrameDelta(0.02f);
        SceneObject& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 10, -10});
        eye.GetTransform().LookAt({0, 0, 6});
        eye.AddComponent<Camera>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.Tick(0.05f);
    }
};

} // namespace

TEST_F(FadeWorld, ABuildingInFrontOfTheFocusFadesAndComesBack) {
    SceneObject& building = scene.CreateObject("Barn");
    building.GetTransform().SetPosition({0, 0, 2});
    MeshRenderer& walls = building.AddComponent<MeshRenderer>(box, look);
    MeshRenderer& roof = building.CreateChild("Roof").AddComponent<MeshRenderer>(box, look);
    roof.SetColor({0.2f, 0.2f, 0.9f, 1});
    roof.Object().GetTransform().SetLocalPosition({0, 4, 0});
    OccluderFade& fade = building.AddComponent<OccluderFade>();
    fade.SetFadedAlpha(0.25f);

    world.SetFocus(Vec3(0, 1, 8)); // behind the barn, seen from the camera
    Frames(2);
    EXPECT_GT(fade.Fade(), 0.0f);
    EXPECT_LT(fade.Fade(), 1.0f) << "it eases rather than jumps";
    Frames(20);
    EXPECT_EQ(fade.Fade(), 1.0f);
    const Material* faded = resources.GetMaterial(walls.Material());
    ASSERT_NE(faded, nullptr);
    EXPECT_TRUE(faded->transparent);
    EXPECT_FLOAT_EQ(walls.Color().a, 0.25f);
    EXPECT_FLOAT_EQ(walls.Color().r, 0.8f) << "the look's own colour stays";
    EXPECT_FLOAT_EQ(roof.Color().b, 0.9f);
    EXPECT_FLOAT_EQ(roof.Color().a, 0.25f);

    world.SetFocus(Vec3(8, 1, -4)); // off to the side, in front of it
    Frames(20);
    EXPECT_EQ(fade.Fade(), 0.0f);
    EXPECT_EQ(walls.Material(), look);
    EXPECT_FALSE(walls.HasColorOverride()) << "a renderer without its own colour gets none";
    EXPECT_EQ(roof.Color(), (Rgba{0.2f, 0.2f, 0.9f, 1}));

    world.SetFocus(std::nullopt); // nothing followed: nothing fades
    Frames(5);
    EXPECT_EQ(fade.Fade(), 0.0f);
}
