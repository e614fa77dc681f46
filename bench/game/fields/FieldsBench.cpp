// A stress farm: 100 fields of 100 authored tiles each, one of them worked by a machine whose
// attachment box sweeps serpentine rows over it and mounts whatever the field's stage asks for. Frame
// time with 1, 10 and 100 fields (idle tiles must add nothing per frame), with the idle fields bare
// and ripe (a ripe crop sways), the 100-field frame followed by the renderer's collection of it, and
// one sweep that touches 50 tiles in a physics step.
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderWorld.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenContent.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/FieldsContent.h"
#include "game/fields/HarvestCountMap.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/machines/BaseFarmer.h"
#include "game/services/IHapticService.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/InterfaceContent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace furrow;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSide = 10; // tiles per field row and column

// Plots kept in memory: the stress farm measures farming, not saving.
class MemoryLevelData final : public ILevelData {
public:
    const EventStream<int>& LandPlotPurchased() const override { return _purchased; }
    std::vector<LandPlotConfig>& LandPlotConfigs() override { return _configs; }
    void SetLandPlotConfigs(std::vector<LandPlotConfig> configs) override { _configs = std::move(configs); }
    void Prepare(const std::vector<PriceData>& prices) override {
        _configs.clear();
        for (std::size_t i = 0; i < prices.size(); ++i)
            _configs.emplace_back(static_cast<int>(i), 0);
    }
    const LandPlotConfig& GetLandPlotConfig(int index) const override { return _configs.at(index); }
    void TryPurchaseLandPlot(int, int) override {}
    bool IsLandPlotPurchased(int index) const override { return _configs.at(index).IsPurchased(); }
    void SetPlantingState(int, SowingStateType) override { ++records; }
    void Reset() override { _configs.clear(); }
    int records = 0;

private:
    Event<int> _purchased;
    std::vector<LandPlotConfig> _configs;
};

class QuietHaptics final : public IHapticService {
public:
    bool IsHapticEnabled() const override { return false; }
    void SetIsHapticEnabled(bool) override {}
    void ToggleHaptic(bool) override {}
    void PlayEmphasis(float, float) override {}
    void PlayConstant(float, float, float) override {}
    void PlayPreset(HapticPreset) override {}
};

// A store that takes every unit: the hand-out runs in full.
class BottomlessStore final : public IHarvestBackpack {
public:
    engine::Transform* Transform() const override { return nullptr; }
    void SetTransform(engine::Transform*) override {}
    const ReadOnlyReactiveCollection<HarvestType>& CollectedHarvests() const override { return _items; }
    const HarvestCountMap& CollectedHarvestsDictionary() const override { return _counts; }
    std::int32_t GetCount(HarvestType) const override { return units; }
    bool CanCollect(HarvestType) const override { return true; }
    void Collect(HarvestType) override { ++units; }
    void Collect(HarvestType, std::int32_t count) override { units += count; }
    HarvestType Get() override { return HarvestType::Wheat; }
    void Get(HarvestType, std::int32_t) override {}
    int units = 0;

private:
    ReactiveCollection<HarvestType> _items;
    HarvestCountMap _counts;
};

class Worker final : public BaseFarmer {
public:
    BottomlessStore store;

protected:
    void Awake() override { Init(store); }
    std::unique_ptr<::furrow::AttachmentController> GetAttachmentController() override { return nullptr; }
};

// The machine's tool: works every tile whose trigger enters its box, with the kind the stage asks for.
class Attachment final : public Component, public IPhysicsListener {
public:
    PlantingField* field = nullptr;
    long touches = 0;
    void OnTriggerEnter(Collider& other) override {
        SowingTile* tile = other.Object().GetComponent<SowingTile>();
        IFieldState* stage = field ? field->CurrentState().Value() : nullptr;
        if (tile && stage) {
            tile->Interact(stage->MachineAttachmentType());
            ++touches;
        }
    }
};

struct StressFarm {
    FrameLoop loop;
    TaskScheduler tasks{loop};
    SceneManager scenes{loop};
    TweenManager tweens;
    PhysicsSystem physics{scenes};
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<SowingTileSettings> tileSettings;
    std::unique_ptr<HarvestSettings> harvestSettings;
    PoolSettings poolSettings;
    ParticleSettings particleSettings;
    GlobalData globalData;
    MemoryLevelData levelData;
    QuietHaptics haptics;
    RandomValueGenerator random{3};
    Container container;
    // Made before the tiles so their renderers register; collected only by the render benchmarks.
    RenderResources renderResources;
    RenderWorld renderWorld{renderResources, &scenes};
    Scene* scene = nullptr;
    std::vector<PlantingField*> fields;
    SceneObject* machine = nullptr;
    Attachment* attachment = nullptr;
    int step = 0;

    StressFarm(int fieldCount, bool ripeIdle) {
        loop.SetFixedFrameDelta(kFrame);
        loop.GetTime().fixedDeltaTime = kFrame; // one physics step per frame
        tweens.Attach(loop);
        RegisterRenderContent(registry);
        RegisterPhysicsContent(registry);
        RegisterTweenContent(registry);
        RegisterInterfaceContent(registry);
        RegisterFieldsContent(registry);
        content = std::make_unique<ContentLibrary>(FURROW_SOURCE_CONTENT_DIR, registry);
        tileSettings = content->LoadSettings<SowingTileSettings>();
        harvestSettings = content->LoadSettings<HarvestSettings>();
        container.BindInstance(tweens);
        container.BindInstance(*tileSettings);
        container.BindInstance(*harvestSettings);
        container.BindInstance(poolSettings);
        container.BindInstance(particleSettings);
        container.BindInstance(globalData);
        container.BindInstance<ILevelData>(levelData);
        container.BindInstance<IHapticService>(haptics);
        container.BindInstance(random);
        container.Start();
        scenes.SetResolver(&container);
        scene = &scenes.CreateScene("StressFarm");
        SceneObject& services = scene->CreateObject("Services");
        container.BindInstance(services.AddComponent<PoolManager>());
        container.BindInstance(services.AddComponent<ParticlesManager>());

        levelData.Prepare(std::vector<PriceData>(fieldCount));
        const ObjectTemplate& tile = content->Template("Tiles/WheatTile");
        for (int f = 0; f < fieldCount; ++f) {
            if (ripeIdle && f > 0)
                levelData.LandPlotConfigs()[f] = LandPlotConfig(f, 0, 0, SowingStateType::Harvesting);
            SceneObject& root = scene->CreateObject("Field" + std::to_string(f), false);
            root.GetTransform().SetPosition({12.0f * (f % 10), 0, 12.0f * (f / 10)});
            BoxCollider& box = root.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({kSide + 0.6f, 2, kSide + 0.6f});
            box.SetCenter({kSide * 0.5f - 0.5f, 1, kSide * 0.5f - 0.5f});
            box.SetStatic(true);
            PlantingField& field = root.AddComponent<PlantingField>();
            field.TriggerBox = &box;
            for (int i = 0; i < kSide * kSide; ++i) {
                SceneObject& t = tile.Instantiate(scenes, &root);
                t.GetTransform().SetLocalPosition({float(i % kSide), 0, float(i / kSide)});
                field.SowingTiles.push_back(t.GetComponent<SowingTile>());
            }
            root.SetActive(true);
            field.Prepare(f);
            fields.push_back(&field);
        }
        fields[0]->SetupStaff(WeakRef(&scene->CreateObject("Worker").AddComponent<Worker>()));

        machine = &scene->CreateObject("Machine");
        machine->AddComponent<RigidBody>().SetKinematic(true);
        BoxCollider& tool = machine->AddComponent<BoxCollider>();
        tool.SetTrigger(true);
        tool.SetSize({0.6f, 0.5f, 2.9f}); // three tiles wide across the way it drives
        attachment = &machine->AddComponent<Attachment>();
        attachment->field = fields[0];
        machine->GetTransform().SetPosition(SweepPosition(0));
        Frames(3); // tiles subscribe, the first fades and the appear waves run out
        Frames(120);
    }
    ~StressFarm() {
        scenes.UnloadScene(*scene);
        tweens.Detach();
    }

    // Serpentine over field 0 at 6 units a second, three rows per pass.
    static Vec3 SweepPosition(int i) {
        const float span = kSide + 2.0f;
        const int perRow = static_cast<int>(span / (6.0f * kFrame));
        const int row = (i / perRow) % 4;
        const float along = 6.0f * kFrame * static_cast<float>(i % perRow) - 1.5f;
        const float x = row % 2 == 0 ? along : span - 3.0f - along;
        return {x, 0.2f, 1.0f + 3.0f * static_cast<float>(row)};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            machine->GetTransform().SetPosition(SweepPosition(step++));
            loop.Tick(kFrame);
        }
    }
};

void StressFarmFrame(benchmark::State& state, bool ripeIdle) {
    StressFarm farm(static_cast<int>(state.range(0)), ripeIdle);
    const long touchesBefore = farm.attachment->touches;
    const int recordsBefore = farm.levelData.records;
    for (auto _ : state)
        farm.Frames(1);
    state.counters["fields"] = static_cast<double>(state.range(0));
    state.counters["tiles"] = static_cast<double>(state.range(0) * kSide * kSide);
    state.counters["touches/frame"] = static_cast<double>(farm.attachment->touches - touchesBefore) /
                                      static_cast<double>(state.iterations());
    state.counters["stages"] = static_cast<double>(farm.levelData.records - recordsBefore);
    state.counters["playing tweens"] = static_cast<double>(farm.tweens.PlayingCount());
    state.counters["swaying crops"] = static_cast<double>(farm.tweens.Swings().PlayingCount());
}

void StressFarmFrameBareIdle(benchmark::State& state) {
    StressFarmFrame(state, false);
}
void StressFarmFrameRipeIdle(benchmark::State& state) {
    StressFarmFrame(state, true);
}

// The whole frame's CPU work short of GL: the same frame, the renderer's collection of it and the
// CPU half of both passes (culling and batching for the view and for the shadow map), seen by a
// camera over the worked field (a few fields in view, as in the game) or high over the whole farm
// (above the shadows' reach). A swaying crop moves its own and its fruits' renderers, whose world
// matrices are then worked out again; "casters" are the shadow map's instances.
void StressFarmFrameAndCollect(benchmark::State& state, bool ripeIdle) {
    StressFarm farm(100, ripeIdle);
    SceneObject& eye = farm.scene->CreateObject("Camera");
    const bool wholeFarm = state.range(0) != 0;
    eye.GetTransform().SetPosition(wholeFarm ? Vec3(60, 140, -40) : Vec3(5, 14, -8));
    eye.GetTransform().LookAt(wholeFarm ? Vec3(60, 0, 55) : Vec3(5, 0, 5));
    eye.AddComponent<Camera>().SetClipPlanes(0.3f, 400.0f);
    RenderFrame frame;
    for (auto _ : state) {
        farm.Frames(1);
        farm.renderWorld.Collect(frame);
        PrepareFrame(frame, farm.renderResources);
        benchmark::DoNotOptimize(frame.draws->Instances().data());
    }
    const CullStats& cull = farm.renderWorld.CollectStats();
    state.counters["visible"] = frame.draws->Stats().visible;
    state.counters["swaying crops"] = static_cast<double>(farm.tweens.Swings().PlayingCount());
    state.counters["renderers"] = static_cast<double>(farm.renderWorld.RenderableCount());
    state.counters["gathered"] = cull.gathered;
    state.counters["casters"] = frame.draws->Stats().shadowCasters;
    state.counters["tested"] = cull.tested;
    state.counters["refreshed"] = cull.refreshed;
}

void StressFarmFrameAndCollectBareIdle(benchmark::State& state) {
    StressFarmFrameAndCollect(state, false);
}
void StressFarmFrameAndCollectRipeIdle(benchmark::State& state) {
    StressFarmFrameAndCollect(state, true);
}

// The machine arrives over 5 × 10 tiles in one step: 50 trigger entries, 50 tiles finishing their
// stage (every second sweep also completes the field's stage), in one physics step.
void AttachmentSweepOf50Tiles(benchmark::State& state) {
    StressFarm farm(1, false);
    BoxCollider& tool = *farm.machine->GetComponent<BoxCollider>();
    tool.SetSize({5, 0.5f, 9.6f});
    const Vec3 away(-20, 0.2f, 4.5f);
    const Vec3 halves[] = {{2, 0.2f, 4.5f}, {7, 0.2f, 4.5f}};
    farm.machine->GetTransform().SetPosition(away);
    farm.loop.Tick(kFrame);
    int sweep = 0;
    long touches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        farm.machine->GetTransform().SetPosition(away);
        farm.physics.Step(kFrame);
        farm.machine->GetTransform().SetPosition(halves[sweep++ % 2]);
        const long before = farm.attachment->touches;
        state.ResumeTiming();
        farm.physics.Step(kFrame);
        state.PauseTiming();
        touches += farm.attachment->touches - before;
        farm.loop.Tick(kFrame); // let fades and tasks run outside the measured step
        state.ResumeTiming();
    }
    state.counters["tiles/sweep"] = static_cast<double>(touches) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(StressFarmFrameBareIdle)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(StressFarmFrameRipeIdle)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(AttachmentSweepOf50Tiles)->Unit(benchmark::kMicrosecond);
// Argument: 0 for the camera over the worked field, 1 for the whole farm in view.
BENCHMARK(StressFarmFrameAndCollectBareIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(StressFarmFrameAndCollectRipeIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
