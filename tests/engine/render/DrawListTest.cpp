/*
 * Checks how a draw list turns loose submissions into instanced batches. Submit records a mesh, a
 * look, a matrix and a colour; Build drops what the frustum cannot see and groups the rest into
 * batches that index one instance array. Given a caster volume, Build also makes shadow batches
 * over that same array. Results are read after Build, and the same submissions can be built again
 * until Clear. PrepareFrame does this for a whole frame: it plans the shadows and then builds the
 * frame's list with that plan.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// Two meshes and three looks that differ in what matters for sorting and shadows: ground is opaque
// and casts, glass is transparent, decal is opaque and casts nothing. The camera looks down on the
// origin from 20 units up and 20 back.
struct Scene3 {
    RenderResources resources;
    MeshId tile = resources.AddMesh(MakeBox({1, 0.2f, 1}), "tile");
    MeshId crop = resources.AddMesh(MakeCone(0.3f, 0.8f), "crop");
    MaterialId ground = resources.AddMaterial({"ground", {}, Shading::Lit, true, true, false});
    MaterialId glass = resources.AddMaterial({"glass", {}, Shading::Lit, true, true, true});
    MaterialId decal = resources.AddMaterial({"decal", {}, Shading::Unlit, false, false, false});
    CameraView camera;
    Scene3() {
        camera.position = {0, 20, -20};
        camera.LookAt({0, 0, 0});
    }
};

Mat4 At(float x, float z) {
    return glm::translate(Mat4(1.0f), Vec3(x, 0, z));
}

} // namespace

TEST(DrawList, AFieldOfOneMeshAndOneLookIsOneBatch) {
    Scene3 s;
    DrawList draws;
    // Submission number is x * 10 + z and the red channel is x / 10, so instance 0 has red 0.0 and
    // instance 99 has red 0.9. The differing colours must not split the batch.
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            draws.Submit(s.tile, s.ground, At(x - 5.0f, z - 5.0f), {x / 10.0f, 0.5f, 0.2f, 1});
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    ASSERT_EQ(draws.Batches().size(), 1u);
    EXPECT_EQ(draws.Batches()[0].instanceCount, 100u);
    EXPECT_EQ(draws.Stats().visible, 100u);
    // Per-instance colours survive grouping, in submission order.
    EXPECT_EQ(draws.Instances()[0].color, Color8::From({0.0f, 0.5f, 0.2f, 1}));
    EXPECT_EQ(draws.Instances()[99].color, Color8::From({0.9f, 0.5f, 0.2f, 1}));
    // Without a caster volume no shadow batches are made.
    EXPECT_TRUE(draws.ShadowBatches().empty());
}

TEST(DrawList, GroupsByMeshAndLookWithTransparentLooksLast) {
    Scene3 s;
    DrawList draws;
    // Submitted first, yet expected last. The x positions 0 to 4 follow the order of submission,
    // so they show which instance ended up in which batch.
    draws.Submit(s.tile, s.glass, At(0, 0), {});
    draws.Submit(s.tile, s.ground, At(1, 0), {});
    draws.Submit(s.crop, s.ground, At(2, 0), {});
    draws.Submit(s.tile, s.ground, At(3, 0), {});
    draws.Submit(s.crop, s.ground, At(4, 0), {});
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    const auto& b = draws.Batches();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].mesh, s.tile);
    EXPECT_EQ(b[0].material, s.ground);
    EXPECT_EQ(b[0].instanceCount, 2u);
    EXPECT_EQ(b[1].mesh, s.crop);
    EXPECT_EQ(b[1].instanceCount, 2u);
    EXPECT_EQ(b[2].material, s.glass);
    // Index of the first transparent batch: batches 0 and 1 are opaque.
    EXPECT_EQ(draws.FirstTransparentBatch(), 2u);
    // Each batch's instances are contiguous and belong to it.
    EXPECT_FLOAT_EQ(draws.Instances()[b[0].firstInstance + 1].Position().x, 3.0f);
    EXPECT_FLOAT_EQ(draws.Instances()[b[1].firstInstance].Position().x, 2.0f);
}

TEST(DrawList, CullsWhatTheCameraCannotSee) {
    Scene3 s;
    DrawList draws;
    draws.Submit(s.tile, s.ground, At(0, 0), {});
    draws.Submit(s.tile, s.ground, At(0, -200), {}); // behind the camera
    draws.Submit(s.tile, s.ground, At(400, 0), {});  // far to the side
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    EXPECT_EQ(draws.Stats().submitted, 3u);
    EXPECT_EQ(draws.Stats().visible, 1u);
    EXPECT_EQ(draws.Stats().culled, 2u);
}

// The tile is 1 wide, so at x = 60 with a scale of 200 it covers x from -40 to 160 and crosses the
// view. A test of the centre alone, or of the unscaled size, would drop it.
TEST(DrawList, ScaledInstancesAreCulledByTheirScaledSize) {
    Scene3 s;
    DrawList draws;
    // Centred outside the view but scaled so large it reaches into it.
    draws.Submit(s.tile, s.ground, glm::scale(At(60, 0), Vec3(200, 1, 200)), {});
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    EXPECT_EQ(draws.Stats().visible, 1u);
}

TEST(DrawList, ShadowCastersComeFromTheShadowVolumeAndHonourFlags) {
    Scene3 s;
    ShadowPlan plan = PlanShadows(s.camera, {}, {});
    ASSERT_TRUE(plan.enabled);
    DrawList draws;
    draws.Submit(s.tile, s.ground, At(0, 0), {});        // casts
    draws.Submit(s.tile, s.ground, At(1, 0), {}, false); // renderer opts out
    draws.Submit(s.tile, s.decal, At(2, 0), {});         // look does not cast
    draws.Submit(s.tile, s.glass, At(3, 0), {});         // transparent never casts
    draws.Submit(s.tile, s.ground, At(0, -500), {});     // out of everything
    draws.Build(s.resources, s.camera.GetFrustum(), &plan.casterVolume);
    ASSERT_EQ(draws.ShadowBatches().size(), 1u);
    EXPECT_EQ(draws.ShadowBatches()[0].instanceCount, 1u);
    EXPECT_EQ(draws.Stats().shadowCasters, 1u);
    // Casting and visibility are decided apart: the three tiles that cast nothing are still drawn,
    // and just the one far away is missing.
    EXPECT_EQ(draws.Stats().visible, 4u);
}

TEST(DrawList, InstanceDataKeepsTheAffineMatrixAndColour) {
    // Translation, rotation and uneven scale together fill the matrix with distinct values, so a
    // swapped row or column would not go unnoticed.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(1, 2, 3)) * glm::mat4_cast(EulerDegrees({10, 20, 30})) *
             glm::scale(Mat4(1.0f), Vec3(2, 1, 0.5f));
    InstanceData d = InstanceData::From(m, {1, 0.5f, 0, 0.25f});
    Mat4 back = d.World();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(back[c][r], m[c][r], 1e-6f);
    EXPECT_EQ(d.Position(), Vec3(1, 2, 3));
    // Channels are rounded to bytes: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
    // Reading back is therefore exact to within 1/255.
    EXPECT_EQ(d.color, (Color8{255, 128, 0, 64}));
    EXPECT_NEAR(d.Color().g, 0.5f, 1.0f / 255);
}

TEST(DrawList, ShadowBatchesShareTheMainRangeWhenTheCastersAreTheVisibleOnes) {
    Scene3 s;
    ShadowPlan plan = PlanShadows(s.camera, {}, {});
    DrawList draws;
    for (int i = 0; i < 5; ++i)
        draws.Submit(s.tile, s.ground, At(i - 2.0f, 0), {});
    draws.Submit(s.crop, s.ground, At(0, 0), {});
    draws.Submit(s.crop, s.ground, At(1, 0), {}, false); // visible, casts nothing: the ranges differ
    draws.Build(s.resources, s.camera.GetFrustum(), &plan.casterVolume);
    ASSERT_EQ(draws.ShadowBatches().size(), 2u);
    // All five tiles are both visible and casting, so the shadow batch can point at the instances
    // already stored for the main pass.
    EXPECT_EQ(draws.ShadowBatches()[0].firstInstance, draws.Batches()[0].firstInstance);
    EXPECT_EQ(draws.ShadowBatches()[0].instanceCount, 5u);
    EXPECT_EQ(draws.Instances().size(), 8u); // 5 + 2 visible, one crop copied for the shadow pass
    // One of the two visible crops casts, so its batch cannot reuse the main range and gets a
    // copy. The copy must be the crop at x = 0, as the one at x = 1 opted out.
    const DrawBatch& crops = draws.ShadowBatches()[1];
    EXPECT_EQ(crops.instanceCount, 1u);
    EXPECT_FLOAT_EQ(draws.Instances()[crops.firstInstance].Position().x, 0.0f);
}

TEST(DrawList, UnknownIdsAreIgnoredAndClearKeepsNothing) {
    Scene3 s;
    DrawList draws;
    draws.Submit({}, s.ground, At(0, 0), {});
    draws.Submit(s.tile, {}, At(0, 0), {});
    draws.Submit(MeshId{99}, s.ground, At(0, 0), {}); // not registered: no bounds, never drawn
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    EXPECT_TRUE(draws.Batches().empty());
    // A valid submission, so the empty result below is due to Clear and not to a bad id.
    draws.Submit(s.tile, s.ground, At(0, 0), {});
    draws.Clear();
    draws.Build(s.resources, s.camera.GetFrustum(), nullptr);
    EXPECT_TRUE(draws.Batches().empty());
    EXPECT_EQ(draws.SubmissionCount(), 0u);
}

TEST(DrawList, PrepareFrameBuildsWithTheShadowPlan) {
    Scene3 s;
    DrawList draws;
    draws.Submit(s.tile, s.ground, At(0, 0), {});
    RenderFrame frame;
    frame.camera = s.camera;
    // The frame holds a plain pointer, so the list must outlive its use through the frame.
    frame.draws = &draws;
    ShadowPlan plan = PrepareFrame(frame, s.resources);
    EXPECT_TRUE(plan.enabled);
    EXPECT_EQ(draws.ShadowBatches().size(), 1u);
    frame.shadows.quality = ShadowQuality::Disable;
    // Builds the same submissions a second time. The shadow batches of the first build must
    // disappear while the main batch stays.
    plan = PrepareFrame(frame, s.resources);
    EXPECT_FALSE(plan.enabled);
    EXPECT_TRUE(draws.ShadowBatches().empty());
    EXPECT_EQ(draws.Batches().size(), 1u);
}
