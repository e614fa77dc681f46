// Navigation on a large farm: 200 × 200 of ground with buildings and fences, as a late game lays out.

#include "engine/nav/NavAgents.h"
#include "engine/nav/NavMesh.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace engine;

namespace {

NavMeshSource Farm() {
    NavMeshSource source;
    source.ground.push_back({{0, -0.5f, 0}, {100, 0.5f, 100}});
    // A grid of buildings, with a fence line across every other row that leaves a gate at one end.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            float x = -80.0f + 32.0f * column, z = -80.0f + 32.0f * row;
            source.obstacles.push_back({{x, 2, z}, {4, 2, 3}});
        }
        if (row % 2 == 1) {
            float z = -80.0f + 32.0f * row + 16.0f;
            float gate = row % 4 == 1 ? 1.0f : -1.0f;
            source.obstacles.push_back({{-10.0f * gate, 1, z}, {85, 1, 0.3f}});
        }
    }
    return source;
}

void BakeFarm(benchmark::State& state) {
    NavMeshSource source = Farm();
    int tiles = 0;
    for (auto _ : state) {
        NavMesh mesh;
        tiles = mesh.Bake(source);
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BakeFarm)->Unit(benchmark::kMillisecond);

void RebakePlot(benchmark::State& state) {
    NavMeshSource source = Farm();
    NavMesh mesh;
    mesh.Bake(source);
    NavBox plot{{110, -0.5f, 0}, {10, 0.5f, 10}};
    source.ground.push_back(plot);
    int tiles = 0;
    for (auto _ : state)
        tiles = mesh.Rebake(source, plot.center - plot.halfExtents, plot.center + plot.halfExtents);
    state.counters["tiles"] = tiles;
}
BENCHMARK(RebakePlot)->Unit(benchmark::kMillisecond);

void PathAcrossFarm(benchmark::State& state) {
    NavMesh mesh;
    mesh.Bake(Farm());
    size_t corners = 0;
    bool complete = false;
    for (auto _ : state) {
        NavPath path = mesh.FindPath({-95, 0, -95}, {95, 0, 95});
        corners = path.corners.size();
        complete = path.status == NavPathStatus::Complete;
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
    state.counters["complete"] = complete ? 1 : 0;
    state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(PathAcrossFarm)->Unit(benchmark::kMicrosecond);

// Agents criss-crossing the farm; each picks a new destination on arrival, so some plan every frame.
// The second argument is the avoidance radius (0: none); the third the half width of the square they
// cross, so avoiding agents can be crowded.
void AgentsMoving(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavMesh mesh;
    mesh.Bake(Farm());
    NavAgents agents(mesh);
    std::mt19937 random(7);
    const float half = static_cast<float>(state.range(2));
    std::uniform_real_distribution<float> coordinate(-half, half);
    NavAgentParams params{6, 360, 12, 0.5f};
    params.avoidanceRadius = static_cast<float>(state.range(1)) / 10.0f;
    std::vector<AgentId> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(agents.Add({coordinate(random), 0, coordinate(random)}, kIdentityRotation, params));
        agents.SetDestination(ids.back(), {coordinate(random), 0, coordinate(random)});
    }
    for (int i = 0; i < 60; ++i)
        agents.Update(1.0f / 60); // past the first burst of plans
    for (auto _ : state) {
        for (AgentId id : ids)
            if (!agents.HasPath(id) && !agents.PathPending(id))
                agents.SetDestination(id, {coordinate(random), 0, coordinate(random)});
        agents.Update(1.0f / 60);
    }
}
BENCHMARK(AgentsMoving)
    ->ArgNames({"agents", "radius_dm", "half"})
    ->Args({50, 0, 90})
    ->Args({50, 8, 90})
    ->Args({50, 8, 20})
    ->Unit(benchmark::kMicrosecond);

} // namespace
