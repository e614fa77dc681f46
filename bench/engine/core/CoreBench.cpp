// Per-frame costs of the scene runtime and the task scheduler.
#include "engine/core/SceneManager.h"
#include "engine/task/TaskScheduler.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Ticking : public Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class Idle : public Component {};

constexpr int kCount = 10000;

// One frame update over 10,000 components that override Update; reported per call.
void BM_DispatchTickingComponents(benchmark::State& state) {
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Bench");
    for (int i = 0; i < kCount; ++i)
        scene.CreateObject("T").AddComponent<Ticking>();
    scenes.RunUpdate(); // runs Start and registers
    for (auto _ : state)
        scenes.RunUpdate();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchTickingComponents);

// A whole frame (all phases) with 10,000 idle components: should cost what an empty frame costs.
void BM_FrameWithIdleComponents(benchmark::State& state) {
    FrameLoop loop;
    loop.SetFixedFrameDelta(1.0f / 60.0f);
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i)
        scene.CreateObject("I").AddComponent<Idle>();
    loop.Tick(0);
    for (auto _ : state)
        loop.Tick(0);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(kCount);

// 10,000 tasks each awaiting the next frame; reported per resume.
void BM_TaskResumeNextFrame(benchmark::State& state) {
    FrameLoop loop;
    TaskScheduler scheduler(loop);
    CancellationSource stop;
    auto forever = [](CancellationToken token) -> Task<> {
        for (;;)
            co_await NextFrame(Timing::Update, token);
    };
    for (int i = 0; i < kCount; ++i)
        forever(stop.Token()).Forget();
    for (auto _ : state)
        scheduler.RunTiming(Timing::Update);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stop.Cancel();
    scheduler.RunTiming(Timing::Update);
}
BENCHMARK(BM_TaskResumeNextFrame);

} // namespace
