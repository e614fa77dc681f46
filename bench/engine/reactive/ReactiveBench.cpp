// Cost of one observable-value change reaching its observers.
#include "engine/reactive/Event.h"
#include "engine/reactive/ReactiveProperty.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_PropertySetNotifies(benchmark::State& state) {
    engine::ReactiveProperty<int> property;
    const int subscribers = static_cast<int>(state.range(0));
    int sum = 0;
    // The handles stay in scope until the function returns, so they outlive the timed loop.
    std::vector<engine::Subscription> handles;
    for (int i = 0; i < subscribers; ++i)
        handles.push_back(property.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) {
        // The increment comes first, so the property gets 1, 2, 3 and so on, and no call repeats
        // the value before it.
        property.Set(++value);
        benchmark::DoNotOptimize(sum);
    }
    // An item is one Set whatever the observer count: with Arg(8), one item covers eight
    // subscribers.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertySetNotifies)->Arg(1)->Arg(8);

void BM_PropertySetEqualValue(benchmark::State& state) {
    engine::ReactiveProperty<int> property(5);
    int sum = 0;
    engine::Subscription s = property.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        // The property was constructed with 5, so each timed call sets the value it was given at
        // the start.
        property.Set(5);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PropertySetEqualValue);

void BM_EventInvoke(benchmark::State& state) {
    engine::Event<int> event;
    int sum = 0;
    engine::Subscription s = event.Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state) {
        event.Invoke(++value);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventInvoke);

void BM_SubscribeAndDispose(benchmark::State& state) {
    engine::ReactiveProperty<int> property(1);
    int sum = 0;
    for (auto _ : state) {
        // The handle is destroyed at the end of each iteration, so the timing covers both
        // subscribing and the handle's destruction.
        engine::Subscription s = property.Subscribe([&sum](int v) { sum += v; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SubscribeAndDispose);

} // namespace
