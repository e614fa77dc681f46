// A window's show animation replayed through its tween controller against the same animation built
// anew each time, with heap allocations counted: the replay a screen does on every show must make none.
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/ChildTweenController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace {

bool g_counting = false;
long g_allocations = 0;

} // namespace

// The replaced pair below is malloc/free underneath; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;
using namespace furrow;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPanels = 100;

// A panel that pops in: a scale of its root, a fade-free scale of an icon and a punch of a label.
struct Screen {
    FrameLoop loop;
    TaskScheduler scheduler{loop};
    TweenManager tweens;
    Container container;
    SceneManager scenes{loop};
    std::vector<ChildTweenController*> controllers;

    Screen() {
        loop.SetFixedFrameDelta(kFrame);
        tweens.Attach(loop);
        container.BindInstance(tweens);
        scenes.SetResolver(&container);
        Scene& scene = scenes.CreateScene("UI");
        for (int i = 0; i < kPanels; ++i) {
            SceneObject& panel = scene.CreateObject("Panel");
            panel.SetActive(false);
            Add(panel, TweenAnimationKind::Scale, 0.3f);
            Add(panel.CreateChild("Icon"), TweenAnimationKind::Scale, 0.2f);
            Add(panel.CreateChild("Label"), TweenAnimationKind::PunchScale, 0.25f);
            controllers.push_back(&panel.AddComponent<ChildTweenController>());
            panel.SetActive(true);
        }
    }
    ~Screen() { tweens.Detach(); }

    static void Add(SceneObject& o, TweenAnimationKind kind, float duration) {
        TweenAnimationSettings s;
        s.kind = kind;
        s.value = Vec4(1.1f, 1.1f, 1.1f, 0);
        s.duration = duration;
        o.AddComponent<TweenAnimation>(s);
    }
    void PlayThrough() {
        for (int f = 0; f < 20; ++f)
            loop.Tick(0);
    }
};

void BM_ControllerReplayed(benchmark::State& state) {
    Screen screen;
    // One show first, so the tweens exist and the manager's lists have grown to their working size.
    for (ChildTweenController* c : screen.controllers)
        c->Play();
    screen.PlayThrough();
    long allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (ChildTweenController* c : screen.controllers)
            c->Play();
        g_counting = false;
        allocations += g_allocations;
        state.PauseTiming();
        screen.PlayThrough();
        state.ResumeTiming();
    }
    state.counters["allocs_per_show"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kPanels);
    state.counters["ns_per_show"] =
        benchmark::Counter(static_cast<double>(kPanels),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ControllerReplayed)->Unit(benchmark::kMicrosecond);

// The same shows with every animation's tween built again first (what rebuilding on each show costs).
void BM_ControllerRebuilt(benchmark::State& state) {
    Screen screen;
    long allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (ChildTweenController* c : screen.controllers) {
            for (const auto& animation : c->Animations())
                animation->SetSettings(animation->Settings());
            c->Play();
        }
        g_counting = false;
        allocations += g_allocations;
        state.PauseTiming();
        screen.PlayThrough();
        state.ResumeTiming();
    }
    state.counters["allocs_per_show"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kPanels);
    state.counters["ns_per_show"] =
        benchmark::Counter(static_cast<double>(kPanels),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ControllerRebuilt)->Unit(benchmark::kMicrosecond);

} // namespace
