// Running tweens per frame, and a kept sequence replayed against one rebuilt, with allocations counted.
#include "engine/core/SceneManager.h"
#include "engine/tween/SceneTweens.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Counts heap allocations while `g_counting` is on: replaying a kept sequence must make none.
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

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void PerItem(benchmark::State& state, const char* name, int64_t items) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Float tweens through plain setters, looping without end so every one runs every frame.
// The second argument picks the easing: 0 the default (OutQuad), 1 InOutSine (a cosine per step).
void BM_RunningFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Ease ease = state.range(1) == 0 ? Ease::OutQuad : Ease::InOutSine;
    TweenManager tweens;
    std::vector<float> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens.To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
            ->SetLoops(-1, LoopType::Yoyo)
            .SetEase(ease);
    }
    for (auto _ : state) {
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    PerItem(state, "per_tween_frame", count);
}
BENCHMARK(BM_RunningFloatTweens)->Args({10000, 0})->Args({10000, 1});

// Local moves of scene objects: weak-handle link and setter checks on every step.
void BM_RunningTransformTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    FrameLoop loop;
    SceneManager scenes(loop);
    Scene& scene = scenes.CreateScene("Bench");
    TweenManager tweens;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene.CreateObject("Tile");
        MoveLocal(tweens, o.GetTransform(), Vec3(1, 2, 3), 0.5f + 0.001f * i)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
    PerItem(state, "per_tween_frame", count);
}
BENCHMARK(BM_RunningTransformTweens)->Arg(10000);

// The tile's ripening: grow, wobble, pop three fruit. Built once per object.
std::shared_ptr<Sequence> BuildRipening(TweenManager& tweens, SceneObject& crop, SceneObject* fruit[3]) {
    auto seq = tweens.CreateSequence();
    seq->Append(Scale(tweens, crop.GetTransform(), 1.3f, 0.4f));
    seq->AppendInterval(0.1f);
    seq->Append(PunchRotation(tweens, crop.GetTransform(), Vec3(0, 0, 15), 0.5f, 6, 1));
    for (int f = 0; f < 3; ++f)
        seq->Append(Scale(tweens, fruit[f]->GetTransform(), 1.0f, 0.2f));
    seq->SetAutoKill(false);
    return seq;
}

struct Crops {
    static constexpr int kCount = 1000;
    FrameLoop loop;
    SceneManager scenes{loop};
    Scene& scene = scenes.CreateScene("Bench");
    std::vector<SceneObject*> crops;
    std::vector<std::array<SceneObject*, 3>> fruit;
    Crops() {
        for (int i = 0; i < kCount; ++i) {
            SceneObject& crop = scene.CreateObject("Crop");
            crops.push_back(&crop);
            fruit.push_back({&crop.CreateChild("A"), &crop.CreateChild("B"), &crop.CreateChild("C")});
        }
    }
};

void RunToEnd(TweenManager& tweens) {
    for (int f = 0; f < 120; ++f)
        tweens.Update(UpdateType::Normal, kFrame, kFrame);
}

void BM_SequenceReplayed(benchmark::State& state) {
    Crops crops;
    TweenManager tweens;
    std::vector<std::shared_ptr<Sequence>> sequences;
    for (int i = 0; i < Crops::kCount; ++i) {
        sequences.push_back(BuildRipening(tweens, *crops.crops[i], crops.fruit[i].data()));
        sequences.back()->Rewind();
    }
    // One replay first, so the manager's lists have grown to their working size.
    for (auto& s : sequences)
        s->Restart();
    RunToEnd(tweens);
    long allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (auto& s : sequences)
            s->Restart();
        RunToEnd(tweens);
        g_counting = false;
        allocations += g_allocations;
    }
    state.counters["allocs_per_replay"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * Crops::kCount);
    PerItem(state, "per_sequence_play", Crops::kCount);
}
BENCHMARK(BM_SequenceReplayed)->Unit(benchmark::kMillisecond);

void BM_SequenceRebuilt(benchmark::State& state) {
    Crops crops;
    TweenManager tweens;
    long allocations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        for (int i = 0; i < Crops::kCount; ++i)
            BuildRipening(tweens, *crops.crops[i], crops.fruit[i].data())->SetAutoKill(true);
        RunToEnd(tweens);
        g_counting = false;
        allocations += g_allocations;
    }
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * Crops::kCount);
    PerItem(state, "per_sequence_play", Crops::kCount);
}
BENCHMARK(BM_SequenceRebuilt)->Unit(benchmark::kMillisecond);

} // namespace
