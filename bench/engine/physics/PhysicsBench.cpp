// The farm's worst physics case: one attachment box sweeping over a field of tile triggers. Measured
// on the server alone and through the scene components (which add the transform checks), with tiles
// watched for moves and with tiles marked static.

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// Where the attachment is at step `i`: back and forth along rows of a square field `side` wide,
// moving 0.2 per step (10 units a second, a fast tractor).
Vec3 SweepPosition(int i, int side) {
    float span = static_cast<float>(side) - 4.0f;
    int stepsPerRow = static_cast<int>(span / 0.2f);
    int row = (i / stepsPerRow) % std::max(1, side / 3);
    float along = 0.2f * static_cast<float>(i % stepsPerRow);
    float x = (row % 2 == 0) ? 2.0f + along : 2.0f + span - along;
    return {x, 0.5f, 2.0f + 3.0f * static_cast<float>(row)};
}

void ServerStepWithTileTriggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    PhysicsWorld world;
    world.CreateCollider({Shape::Box({side * 0.5f, 0.5f, side * 0.5f}), {{side * 0.5f, -0.5f, side * 0.5f}}});
    for (int i = 0; i < count; ++i) {
        Vec3 at(static_cast<float>(i % side) + 0.5f, 0.1f, static_cast<float>(i / side) + 0.5f);
        world.CreateCollider({Shape::Box({0.45f, 0.1f, 0.45f}), {at}, {}, true});
    }
    BodyId tractor = world.CreateBody({BodyType::Kinematic, {SweepPosition(0, side)}});
    world.CreateCollider({Shape::Box({1.0f, 0.5f, 1.5f}), {}, tractor});
    world.CreateCollider({Shape::Box({1.5f, 0.25f, 0.5f}), {{0, -0.3f, -2.0f}}, tractor, true});
    world.Step(kDt); // the first step builds what the trees have not yet seen
    int i = 1;
    size_t events = 0;
    for (auto _ : state) {
        world.SetBodyPose(tractor, {SweepPosition(i++, side)});
        world.Step(kDt);
        events += world.Events().size();
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(i - 1));
    state.counters["pairs"] = static_cast<double>(world.TriggerPairCount());
}
BENCHMARK(ServerStepWithTileTriggers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void SystemStep(benchmark::State& state, bool staticTiles) {
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    FrameLoop loop;
    SceneManager scenes(loop);
    PhysicsSystem physics(scenes);
    Scene& scene = scenes.CreateScene("Farm");
    SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({side * 0.5f, -0.5f, side * 0.5f});
    ground.AddComponent<BoxCollider>().SetSize({static_cast<float>(side), 1, static_cast<float>(side)});
    // Tiles grouped under fields of 100, as a farm scene lays them out.
    SceneObject* field = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0)
            field = &scene.CreateObject("Field" + std::to_string(i / 100));
        SceneObject& tile = field->CreateChild("Tile");
        tile.GetTransform().SetPosition(
            {static_cast<float>(i % side) + 0.5f, 0.1f, static_cast<float>(i / side) + 0.5f});
        BoxCollider& box = tile.AddComponent<BoxCollider>();
        box.SetSize({0.9f, 0.2f, 0.9f});
        box.SetTrigger(true);
        box.SetStatic(staticTiles);
    }
    SceneObject& player = scene.CreateObject("Player");
    player.GetTransform().SetPosition(SweepPosition(0, side));
    player.AddComponent<RigidBody>().SetKinematic(true);
    player.AddComponent<BoxCollider>().SetSize({2, 1, 3});
    SceneObject& attachment = player.CreateChild("Attachment");
    attachment.GetTransform().SetLocalPosition({0, -0.3f, -2.0f});
    BoxCollider& box = attachment.AddComponent<BoxCollider>();
    box.SetSize({3, 0.5f, 1});
    box.SetTrigger(true);
    physics.Step(kDt);
    int i = 1;
    for (auto _ : state) {
        player.GetTransform().SetPosition(SweepPosition(i++, side));
        physics.Step(kDt);
    }
    state.counters["pairs"] = static_cast<double>(physics.World().TriggerPairCount());
}
// Tiles whose moves are looked for each step.
void SystemStepWithTileTriggers(benchmark::State& state) {
    SystemStep(state, false);
}
// Tiles marked static, as the farm's are: the step should cost what the server's does.
void SystemStepWithStaticTileTriggers(benchmark::State& state) {
    SystemStep(state, true);
}
BENCHMARK(SystemStepWithTileTriggers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SystemStepWithStaticTileTriggers)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
