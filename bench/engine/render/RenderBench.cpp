// Render benchmarks: what instancing buys for a field of 10,000 tiles under the machine's GL (software
// GL on CI), and the CPU cost of building one frame's draw list. They report; they never fail.
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

constexpr int kSide = 100; // 100 × 100 = 10,000 tiles
constexpr float kSpacing = 1.1f;

struct TileField {
    RenderResources resources;
    MeshId tile = resources.AddMesh(MakeBox({1.0f, 0.2f, 1.0f}), "tile");
    MaterialId ground = resources.AddMaterial({"ground", {}, Shading::Lit, true, true, false});
    std::vector<Mat4> placements;
    std::vector<Rgba> colors;
    CameraView camera;

    TileField() {
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z) {
                placements.push_back(glm::translate(Mat4(1.0f), Vec3(x * kSpacing, 0, z * kSpacing)));
                colors.push_back((x + z) % 3 ? Rgba{0.86f, 0.70f, 0.48f, 1} : Rgba{0.46f, 0.30f, 0.20f, 1});
            }
        // High over the middle of the field, seeing all of it in portrait.
        const float middle = (kSide - 1) * kSpacing * 0.5f;
        camera.position = {middle, 175.0f, middle - 75.0f};
        camera.LookAt({middle, 0, middle + 6.0f});
        camera.fieldOfView = 60;
        camera.farClip = 400;
        camera.viewportSize = {540, 960};
    }

    void Submit(DrawList& draws) const {
        for (size_t i = 0; i < placements.size(); ++i)
            draws.Submit(tile, ground, placements[i], colors[i]);
    }
};

// A window when there is a display; SDL's offscreen (EGL) driver otherwise, so `make bench` runs anywhere.
std::unique_ptr<Application> OpenGl(std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto app = CreateWindowedApplication();
    AppConfig config;
    config.multisample = 0; // measure the draws, not the resolve
    if (!app->Open(config, error))
        return nullptr;
    return app;
}

} // namespace

// CPU: submitting 10,000 tiles and building the instanced batches (cull + shadow casters).
static void BM_DrawListBuild10kTiles(benchmark::State& state) {
    TileField field;
    DrawList draws;
    ShadowPlan plan = PlanShadows(field.camera, {}, {});
    const Frustum view = field.camera.GetFrustum();
    for (auto _ : state) {
        draws.Clear();
        field.Submit(draws);
        draws.Build(field.resources, view, &plan.casterVolume);
        benchmark::DoNotOptimize(draws.Instances().data());
    }
    state.counters["visible"] = draws.Stats().visible;
    state.counters["batches"] = static_cast<double>(draws.Batches().size());
}
BENCHMARK(BM_DrawListBuild10kTiles)->Unit(benchmark::kMillisecond);

// CPU: the same from the scene — 10,000 MeshRenderer components collected through the RenderWorld.
static void BM_RenderWorldCollect10kTiles(benchmark::State& state) {
    TileField field;
    FrameLoop loop;
    SceneManager scenes(loop);
    RenderWorld world(field.resources, &scenes);
    Scene& scene = scenes.CreateScene("Field");
    for (size_t i = 0; i < field.placements.size(); ++i) {
        SceneObject& o = scene.CreateObject("Tile");
        o.GetTransform().SetPosition(Vec3(field.placements[i][3]));
        o.AddComponent<MeshRenderer>(field.tile, field.ground).SetColor(field.colors[i]);
    }
    SceneObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition(field.camera.position);
    eye.GetTransform().SetRotation(field.camera.rotation);
    eye.AddComponent<Camera>().SetClipPlanes(0.3f, 400.0f);
    RenderFrame frame;
    for (auto _ : state) {
        world.Collect(frame);
        PrepareFrame(frame, field.resources);
        benchmark::DoNotOptimize(frame.draws->Instances().data());
    }
    state.counters["visible"] = frame.draws->Stats().visible;
}
BENCHMARK(BM_RenderWorldCollect10kTiles)->Unit(benchmark::kMillisecond);

// GPU: one frame of 10,000 lit, shadowed tiles drawn instanced and one draw call per tile, in one run.
static void BM_TileFrameInstancedVsPerObject(benchmark::State& state) {
    std::string error;
    auto app = OpenGl(error);
    if (!app) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    TileField field;
    Renderer renderer(field.resources);
    if (!renderer.Initialize(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    DrawList draws;
    RenderFrame frame;
    frame.camera = field.camera;
    frame.draws = &draws;
    frame.shadows.distance = 400; // the whole field receives shadows, so both passes draw every tile
    const Vec2 size = app->DrawableSize();
    auto timeFrame = [&](bool instancing) {
        renderer.SetInstancing(instancing);
        auto start = std::chrono::steady_clock::now();
        draws.Clear();
        field.Submit(draws);
        renderer.Render(frame, int(size.x), int(size.y));
        renderer.Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    timeFrame(true); // first frames compile shaders and upload meshes
    timeFrame(false);
    double instancedMs = 0, perObjectMs = 0;
    int instancedDraws = 0, perObjectDraws = 0, frames = 0;
    for (auto _ : state) {
        instancedMs += timeFrame(true);
        instancedDraws = renderer.Stats().meshDrawCalls + renderer.Stats().shadowDrawCalls;
        app->Present();
        perObjectMs += timeFrame(false);
        perObjectDraws = renderer.Stats().meshDrawCalls + renderer.Stats().shadowDrawCalls;
        app->Present();
        ++frames;
    }
    state.counters["instanced_ms"] = instancedMs / frames;
    state.counters["per_object_ms"] = perObjectMs / frames;
    state.counters["speedup"] = perObjectMs / instancedMs;
    state.counters["instanced_draws"] = instancedDraws;
    state.counters["per_object_draws"] = perObjectDraws;
    state.counters["draw_ratio"] = static_cast<double>(perObjectDraws) / std::max(1, instancedDraws);
    state.SetLabel(renderer.Description());
}
BENCHMARK(BM_TileFrameInstancedVsPerObject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
