#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Culling : ::testing::Test {
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Test");
    MeshId tile = resources.AddMesh(MakeBox({1, 0.2f, 1}), "tile");
    MaterialId ground =
        resources.AddMaterial({"ground", {0.5f, 0.4f, 0.3f, 1}, Shading::Lit, true, true, false});
    std::vector<MeshRenderer*> renderers; // in registration order

    Camera& AddCamera(Vec3 position, Vec3 target) {
        SceneObject& o = scene.CreateObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().LookAt(target);
        return o.AddComponent<Camera>();
    }
    MeshRenderer& AddTile(Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = parent ? parent->CreateChild("Tile") : scene.CreateObject("Tile");
        o.GetTransform().SetLocalPosition(position);
        MeshRenderer& r = o.AddComponent<MeshRenderer>(tile, ground);
        renderers.push_back(&r);
        return r;
    }
    // Whether `r` made it into the frame just collected, by its world position.
    bool Submitted(RenderFrame& frame, const MeshRenderer& r) {
        PrepareFrame(frame, resources);
        const Vec3 at = r.Object().GetTransform().Position();
        for (const InstanceData& d : frame.draws->Instances())
            if (glm::length(d.Position() - at) < 1e-4f)
                return true;
        return false;
    }
    bool Collected(const MeshRenderer& r) {
        RenderFrame frame;
        EXPECT_TRUE(world.Collect(frame));
        return Submitted(frame, r);
    }
};

// What the frame would hold had every renderer been submitted: the draw list's own culling.
DrawList Reference(const std::vector<MeshRenderer*>& renderers, const RenderFrame& frame,
                   const RenderResources& resources) {
    DrawList all;
    for (MeshRenderer* r : renderers)
        all.Submit(r->Mesh(), r->Material(), r->Object().GetTransform().LocalToWorld(), r->Color(),
                   r->CastShadows());
    const ShadowPlan plan = PlanShadows(frame.camera, frame.light, frame.shadows);
    all.Build(resources, frame.camera.GetFrustum(), plan.enabled ? &plan.casterVolume : nullptr);
    return all;
}

void ExpectSameBatches(const std::vector<DrawBatch>& a, const std::vector<DrawBatch>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].mesh, b[i].mesh);
        EXPECT_EQ(a[i].material, b[i].material);
        EXPECT_EQ(a[i].firstInstance, b[i].firstInstance);
        EXPECT_EQ(a[i].instanceCount, b[i].instanceCount);
    }
}

struct ViewCase {
    const char* name;
    Vec3 eye, target;
    bool sun;
    ShadowQuality shadows;
};

class CullingViews : public Culling, public ::testing::WithParamInterface<ViewCase> {};

} // namespace

TEST_P(CullingViews, TheFrameHoldsExactlyWhatSubmittingEverythingWouldDraw) {
    const ViewCase& c = GetParam();
    world.Settings().shadows.quality = c.shadows;
    AddCamera(c.eye, c.target);
    if (c.sun) {
        SceneObject& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({35, 60, 0});
        sun.AddComponent<DirectionalLight>();
    }
    // A farm of 40 × 40 tiles, every other one with a turned, scaled crop and a fruit on it.
    for (int i = 0; i < 1600; ++i) {
        MeshRenderer& base = AddTile({2.0f * (i % 40), 0, 2.0f * (i / 40)});
        if (i % 2)
            continue;
        MeshRenderer& crop = AddTile({0, 0.3f, 0}, &base.Object());
        crop.Object().GetTransform().SetLocalEulerAngles({0, 10.0f * (i % 9), 20});
        crop.Object().GetTransform().SetLocalScale({0.5f, 3, 0.5f});
        crop.SetColor({0.2f, 0.7f, 0.1f, 1});
        AddTile({0.4f, 0.5f, 0}, &crop.Object()).SetCastShadows(false);
    }
    RenderFrame frame;
    ASSERT_TRUE(world.Collect(frame));
    PrepareFrame(frame, resources);
    const DrawList reference = Reference(renderers, frame, resources);
    ASSERT_GT(reference.Stats().visible, 0u);
    EXPECT_LT(frame.draws->SubmissionCount(), renderers.size()) << "nothing was culled before submission";
    EXPECT_EQ(world.LastCollectStats().culled + frame.draws->SubmissionCount(), renderers.size());
    ExpectSameBatches(frame.draws->Batches(), reference.Batches());
    ExpectSameBatches(frame.draws->ShadowBatches(), reference.ShadowBatches());
    EXPECT_EQ(frame.draws->Stats().visible, reference.Stats().visible);
    EXPECT_EQ(frame.draws->Stats().shadowCasters, reference.Stats().shadowCasters);
    ASSERT_EQ(frame.draws->Instances().size(), reference.Instances().size());
    for (size_t i = 0; i < reference.Instances().size(); ++i) {
        const InstanceData& got = frame.draws->Instances()[i];
        const InstanceData& want = reference.Instances()[i];
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(got.rows[r], want.rows[r]) << "instance " << i;
        EXPECT_EQ(got.color, want.color) << "instance " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, CullingViews,
    ::testing::Values(ViewCase{"OverOneCorner", {5, 14, -8}, {5, 0, 5}, true, ShadowQuality::All},
                      ViewCase{
                          "OverOneCornerNoShadows", {5, 14, -8}, {5, 0, 5}, true, ShadowQuality::Disable},
                      ViewCase{"NoSun", {5, 14, -8}, {5, 0, 5}, false, ShadowQuality::All},
                      ViewCase{"LowAcrossTheFarm", {40, 2, -5}, {40, 0, 30}, true, ShadowQuality::HardOnly},
                      ViewCase{"HighOverTheMiddle", {40, 30, 20}, {40, 0, 45}, true, ShadowQuality::All}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Culling, StillRenderersKeepTheirSpheresAndOnlyMovedOnesAreAskedAgain) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& row = scene.CreateObject("Row");
    for (int i = 0; i < 10; ++i)
        AddTile({float(i), 0, 0}, &row);
    MeshRenderer& alone = AddTile({0, 0, 3});
    RenderFrame frame;
    world.Collect(frame);
    EXPECT_EQ(world.LastCollectStats().considered, 11u);
    EXPECT_EQ(world.LastCollectStats().refreshed, 11u); // every renderer is new
    world.Collect(frame);
    EXPECT_EQ(world.LastCollectStats().refreshed, 0u);
    alone.Object().GetTransform().SetLocalPosition({1, 0, 3});
    world.Collect(frame);
    EXPECT_EQ(world.LastCollectStats().refreshed, 1u);
    row.GetTransform().SetLocalEulerAngles({0, 5, 0}); // the parent moves all ten
    world.Collect(frame);
    EXPECT_EQ(world.LastCollectStats().refreshed, 10u);
    world.Collect(frame);
    EXPECT_EQ(world.LastCollectStats().refreshed, 0u);
}

TEST_F(Culling, ARendererMovedIntoViewIsDrawnAndOneMovedOutIsCulled) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    MeshRenderer& r = AddTile({0, 0, -60}); // behind the camera
    EXPECT_FALSE(Collected(r));
    EXPECT_EQ(world.LastCollectStats().culled, 1u);
    r.Object().GetTransform().SetPosition({1, 0, 1});
    EXPECT_TRUE(Collected(r));
    r.Object().GetTransform().SetPosition({300, 0, 0});
    EXPECT_FALSE(Collected(r));
}

TEST_F(Culling, AParentsMoveBringsItsChildrenIntoView) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& cart = scene.CreateObject("Cart");
    cart.GetTransform().SetPosition({0, 0, -80});
    MeshRenderer& load = AddTile({0, 0.5f, 0}, &cart);
    MeshRenderer& top = AddTile({0, 0.5f, 0}, &load.Object());
    EXPECT_FALSE(Collected(load));
    EXPECT_FALSE(Collected(top));
    cart.GetTransform().SetPosition({0, 0, 0});
    RenderFrame frame;
    world.Collect(frame);
    EXPECT_TRUE(Submitted(frame, load));
    EXPECT_TRUE(Submitted(frame, top));
    EXPECT_EQ(world.LastCollectStats().culled, 0u);
}

TEST_F(Culling, ReparentingUnderASeenParentBringsARendererIntoView) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& away = scene.CreateObject("Away");
    away.GetTransform().SetPosition({0, 0, -80});
    SceneObject& here = scene.CreateObject("Here");
    MeshRenderer& r = AddTile({1, 0, 1}, &away);
    EXPECT_FALSE(Collected(r));
    r.Object().SetParent(&here, false); // the local pose is kept: it lands at (1, 0, 1)
    EXPECT_TRUE(Collected(r));
    r.Object().SetParent(&away, false);
    EXPECT_FALSE(Collected(r));
}

TEST_F(Culling, ARendererMovedWhileInactiveIsSeenWhereItIsOnceActiveAgain) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    MeshRenderer& r = AddTile({0, 0, 0});
    EXPECT_TRUE(Collected(r));
    r.Object().SetActive(false);
    r.Object().GetTransform().SetPosition({0, 0, -80});
    EXPECT_FALSE(Collected(r));
    r.Object().SetActive(true);
    EXPECT_FALSE(Collected(r));
    r.SetEnabled(false);
    r.Object().GetTransform().SetPosition({2, 0, 2});
    r.SetEnabled(true);
    EXPECT_TRUE(Collected(r));
}

TEST_F(Culling, ANewOrReshapedMeshIsMeasuredAgain) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    // Its middle is far to the side; only a long mesh reaches into the view.
    MeshRenderer& r = AddTile({60, 0, 0});
    EXPECT_FALSE(Collected(r));
    r.SetMesh(resources.AddMesh(MakeBox({125, 0.2f, 1}), "long"));
    EXPECT_TRUE(Collected(r));
    resources.UpdateMesh(r.Mesh(), MakeBox({1, 0.2f, 1}));
    EXPECT_FALSE(Collected(r));
    resources.UpdateMesh(r.Mesh(), MakeBox({125, 0.2f, 1}));
    EXPECT_TRUE(Collected(r));
    r.SetMesh({});
    RenderFrame frame;
    world.Collect(frame);
    EXPECT_EQ(frame.draws->SubmissionCount(), 0u);
    r.SetMesh(tile);
    r.SetMaterial({});
    world.Collect(frame);
    EXPECT_EQ(frame.draws->SubmissionCount(), 0u);
    r.SetMaterial(ground);
    r.Object().GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Collected(r));
}

TEST_F(Culling, ACasterOutsideTheViewStillReachesTheShadowMap) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 0, 0}); // shines forward and down: casters stand behind
    sun.AddComponent<DirectionalLight>();
    MeshRenderer& block = AddTile({0, 20, -30}); // above and behind the camera, up the sun's rays
    block.Object().GetTransform().SetLocalScale({2, 10, 2});
    RenderFrame frame;
    world.Collect(frame);
    PrepareFrame(frame, resources);
    const DrawList reference = Reference(renderers, frame, resources);
    ASSERT_EQ(reference.Stats().visible, 0u) << "the case needs a caster the camera does not see";
    ASSERT_EQ(reference.Stats().shadowCasters, 1u) << "the case needs a caster the sun sees";
    EXPECT_EQ(frame.draws->Stats().shadowCasters, 1u);
    block.SetCastShadows(false);
    world.Collect(frame);
    PrepareFrame(frame, resources);
    EXPECT_EQ(frame.draws->Stats().shadowCasters, 0u);
}

namespace {
// Counts what the world asks of it; its sphere sits on its transform.
class Probe final : public IRenderable {
public:
    explicit Probe(const Transform& t) : _transform(t) {}
    void SubmitTo(SubmitContext&) override { ++submits; }
    const Transform* CullTransform() const override { return &_transform; }
    bool WorldSphere(uint64_t, Vec3& center, float& radius) const override {
        ++measures;
        center = _transform.Position();
        radius = 0.5f;
        return true;
    }
    int submits = 0;
    mutable int measures = 0;

private:
    const Transform& _transform;
};
} // namespace

TEST_F(Culling, UnseenStillRenderersAreNeitherMeasuredNorSubmittedAgain) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& near = scene.CreateObject("Near");
    SceneObject& far = scene.CreateObject("Far");
    far.GetTransform().SetPosition({0, 0, -90});
    SceneObject& nearLeaf = near.CreateChild("Leaf");
    SceneObject& farLeaf = far.CreateChild("Leaf");
    Probe seen(nearLeaf.GetTransform()), unseen(farLeaf.GetTransform());
    world.Register(seen);
    world.Register(unseen);
    RenderFrame frame;
    for (int i = 0; i < 3; ++i)
        world.Collect(frame);
    EXPECT_EQ(seen.measures, 1);
    EXPECT_EQ(unseen.measures, 1);
    EXPECT_EQ(seen.submits, 3);
    EXPECT_EQ(unseen.submits, 0);
    far.GetTransform().SetPosition({0, 0, 1}); // the far branch drives into view
    world.Collect(frame);
    EXPECT_EQ(unseen.measures, 2);
    EXPECT_EQ(unseen.submits, 1);
    EXPECT_EQ(seen.measures, 1) << "the near branch did not change";
    world.Unregister(seen);
    world.Unregister(unseen);
}

TEST_F(Culling, ARendererLeavingARootThatIsThenDestroyedIsStillFollowed) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& doomed = scene.CreateObject("Doomed");
    SceneObject& keeper = scene.CreateObject("Keeper");
    keeper.GetTransform().SetPosition({0, 0, -90});
    MeshRenderer& r = AddTile({0, 0, 0}, &doomed);
    MeshRenderer& other = AddTile({1, 0, 0}, &doomed);
    EXPECT_TRUE(Collected(r));
    r.Object().SetParent(&keeper, false);
    scenes.Destroy(doomed);
    loop.Tick(0); // the old root and its other renderer are gone before the next collection
    EXPECT_EQ(world.RenderableCount(), 1u);
    (void)other;
    EXPECT_FALSE(Collected(r));
    keeper.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Collected(r));
}

TEST_F(Culling, ARootPutUnderAnotherFollowsItsNewTop) {
    AddCamera({0, 10, -10}, {0, 0, 0});
    SceneObject& trailer = scene.CreateObject("Trailer");
    MeshRenderer& load = AddTile({0, 0.5f, 0}, &trailer);
    SceneObject& tractor = scene.CreateObject("Tractor");
    tractor.GetTransform().SetPosition({0, 0, -90});
    EXPECT_TRUE(Collected(load));
    trailer.SetParent(&tractor, false); // hitched: now 90 units behind the camera
    EXPECT_FALSE(Collected(load));
    tractor.GetTransform().SetPosition({2, 0, 0});
    EXPECT_TRUE(Collected(load));
    tractor.GetTransform().SetPosition({2, 0, -90});
    EXPECT_FALSE(Collected(load));
}
