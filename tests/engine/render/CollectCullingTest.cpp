// Collection culls by cells: whatever moves, turns, scales, changes parent, mesh or activation, a
// frame draws exactly what submitting every renderer would draw, and still or swaying objects are not
// worked out again.
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Lays out 117 boxes, 13 columns along x by 9 rows along z, six units apart. The checks draw them
// twice, once through world.Collect and once by submitting each renderer by hand, and expect the
// same result.
struct CullWorld : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Cull");
    MeshId box = resources.AddMesh(MakeBox({1, 1, 1}), "box");
    MeshId rod = resources.AddMesh(MakeBox({0.2f, 3, 0.2f}), "rod");
    MaterialId look = resources.AddMaterial({"look", {0.5f, 0.4f, 0.3f, 1}, Shading::Lit, true, true, false});
    // Filled column by column: index = (x + 6) * 9 + (z + 2) for the x and z of the constructor's
    // loops. renderers[40], for example, has x = -2 and z = 2 and starts at (-12, 0, 12). The
    // pivot's renderers are not in here.
    std::vector<MeshRenderer*> renderers;

    CullWorld() {
        // Looking north over a narrow strip around x = 0: most of the grid below is out of view.
        SceneObject& eye = scene.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 6, -10});
        eye.GetTransform().LookAt({0, 0, 10});
        eye.AddComponent<Camera>().SetFieldOfView(20);
        for (int x = -6; x <= 6; ++x)
            for (int z = -2; z <= 6; ++z)
                renderers.push_back(&Add(scene.CreateObject("Box"), {x * 6.0f, 0, z * 6.0f}));
    }
    MeshRenderer& Add(SceneObject& o, Vec3 position) {
        o.GetTransform().SetLocalPosition(position);
        return o.AddComponent<MeshRenderer>(box, look);
    }

    // The frame's instances, by position (order aside), and what submitting everything would give.
    static std::vector<std::string> Positions(const DrawList& draws) {
        // Gathering by cells may change the order, so positions are compared as sorted text.
        // std::to_string keeps six decimals, and repeated positions stay in the list, so an object
        // drawn twice shows up too.
        std::vector<std::string> out;
        for (const InstanceData& i : draws.Instances()) {
            const Vec3 p = i.Position();
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    void ExpectSameAsUnculled(const std::string& step) {
        RenderFrame frame;
        ASSERT_TRUE(world.Collect(frame));
        // PrepareFrame builds the frame's own draw list and returns the shadow plan. The list
        // filled by hand is built with the same plan and frustum, so a difference points at what
        // Collect gathered.
        const ShadowPlan plan = PrepareFrame(frame, resources);
        DrawList all;
        for (MeshRenderer* r : Everything())
            all.Submit(r->Mesh(), r->Material(), r->Object().GetTransform().LocalToWorld(), r->Color(),
                       r->CastShadows());
        all.Build(resources, frame.camera.GetFrustum(), plan.enabled ? &plan.casterVolume : nullptr);
        EXPECT_EQ(frame.draws->Stats().visible, all.Stats().visible) << step;
        EXPECT_EQ(frame.draws->Stats().shadowCasters, all.Stats().shadowCasters) << step;
        EXPECT_EQ(Positions(*frame.draws), Positions(all)) << step;
        // Without this line, a Collect that gathered all renderers would pass the three
        // comparisons above.
        EXPECT_LT(world.CollectStats().gathered, world.RenderableCount()) << step << ": nothing was culled";
    }
    std::vector<MeshRenderer*> Everything() const {
        std::vector<MeshRenderer*> out;
        // Asks the scene anew on each call, so the pivot's renderers are included. Direct
        // submission goes around the world's registration, so disabled renderers must be dropped
        // by hand.
        for (MeshRenderer* r : scene.FindComponents<MeshRenderer>())
            if (r->Enabled())
                out.push_back(r);
        return out;
    }
};

// With shadows on (casters out of view count) and off (only the view counts, so a stale sphere shows).
class CullSteps : public CullWorld, public ::testing::WithParamInterface<bool> {};

// The steps add up: each one starts from the scene the step before it left, so their order
// matters.
TEST_P(CullSteps, EveryChangeDrawsWhatSubmittingEverythingWould) {
    if (GetParam()) {
        SceneObject& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<DirectionalLight>();
    } else {
        world.Settings().shadows.quality = ShadowQuality::Disable;
    }
    // A pivot off to the side whose arm's tip points away from the view until the pivot turns.
    SceneObject& pivot = scene.CreateObject("Pivot");
    pivot.GetTransform().SetPosition({-20, 0, 12});
    pivot.GetTransform().SetEulerAngles({0, 180, 0});
    SceneObject& arm = pivot.CreateChild("Arm");
    // The arm sits on the pivot and the tip six units along the arm's x. With the pivot at x = -20
    // and turned by 180 degrees the tip is at x = -26. Moving the pivot to -7 brings it to -13,
    // and turning the pivot back to 0 brings it to -1, inside the view.
    MeshRenderer& end = Add(arm, {0, 0, 0});
    SceneObject& tip = arm.CreateChild("Tip");
    Add(tip, {6, 0, 0}).SetMesh(rod);
    ExpectSameAsUnculled("at rest");

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a box far out of view moves into it",
         [&] {
             renderers.front()->Object().GetTransform().SetPosition({0, 0, 8});
         }},
        {"the pivot moves nearer, its tip still away",
         [&] {
             pivot.GetTransform().SetPosition({-7, 0, 12});
         }},
        {"the pivot turns its arm's tip into view",
         [&] {
             pivot.GetTransform().SetEulerAngles({0, 0, 0});
         }},
        {"the arm turns under the pivot",
         [&] {
             arm.GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"the arm turns back (anchored now)",
         [&] {
             arm.GetTransform().SetLocalEulerAngles({0, 0, 0});
         }},
        {"the tip grows",
         [&] {
             tip.GetTransform().SetLocalScale({3, 3, 3});
         }},
        {"a box moves under the pivot", [&] { renderers[40]->Object().SetParent(&tip, false); }},
        {"the end takes the long mesh", [&] { end.SetMesh(rod); }},
        {"the long mesh is reshaped",
         [&] {
             // No renderer is touched here. The mesh changes behind its id, from 0.2 to 30 deep,
             // and the renderers that use it must still be culled by the new size.
             resources.UpdateMesh(rod, MakeBox({0.2f, 3, 30}));
         }},
        {"a row of boxes goes dark",
         [&] {
             // These are the last four boxes of the column at x = -6 and the first six of the
             // column at x = 0.
             for (size_t i = 50; i < 60; ++i)
                 renderers[i]->SetEnabled(false);
         }},
        {"one comes back somewhere else",
         [&] {
             // Moved while disabled, so enabling it has to place it by the new position and not by
             // the cell it left.
             renderers[55]->Object().GetTransform().SetPosition({1, 0, 1});
             renderers[55]->SetEnabled(true);
         }},
        {"the pivot is destroyed",
         [&] {
             scenes.Destroy(pivot);
             loop.Tick(0);
         }},
        {"the camera turns to the west",
         [&] {
             Camera* camera = world.MainCamera();
             camera->Object().GetTransform().LookAt({-30, 0, 10});
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        ExpectSameAsUnculled(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Shadows, CullSteps, ::testing::Bool());

TEST_F(CullWorld, StillAndSwayingObjectsAreNotWorkedOutAgain) {
    SceneObject& crop = scene.CreateObject("Crop");
    crop.GetTransform().SetPosition({0, 0, 8});
    Add(crop, {0, 0, 8});
    for (int i = 0; i < 3; ++i)
        Add(crop.CreateChild("Fruit"), {0.3f * i, 0.5f, 0});
    RenderFrame frame;
    world.Collect(frame);
    EXPECT_EQ(world.CollectStats().refreshed, world.RenderableCount()) << "the first frame places everyone";
    world.Collect(frame);
    EXPECT_EQ(world.CollectStats().refreshed, 0u) << "nothing moved";
    // Three and not four: the crop turns about its own origin and stays in place, while the fruits
    // sit away from that origin and travel along an arc.
    crop.GetTransform().SetLocalEulerAngles({0, 0, 8});
    world.Collect(frame);
    EXPECT_EQ(world.CollectStats().refreshed, 3u) << "the fruits learn that the crop turns";
    for (int i = 0; i < 5; ++i) {
        // Runs from -8 to -4 degrees, so each frame sees a new angle, the first on the other side
        // of the earlier 8.
        crop.GetTransform().SetLocalEulerAngles({0, 0, -8.0f + i});
        world.Collect(frame);
        EXPECT_EQ(world.CollectStats().refreshed, 0u) << "a sway is inside every sphere now";
    }
    crop.GetTransform().SetPosition({1, 0, 8});
    world.Collect(frame);
    EXPECT_EQ(world.CollectStats().refreshed, 4u) << "moving it does count";
}

} // namespace
