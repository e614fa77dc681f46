// A full barn (every crop at the barn's per-crop capacity) emptying into the player over its delivery
// time: the cost of one physics step of the transfer, refilled whenever it has run dry.
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/task/TaskScheduler.h"
#include "game/buildings/Barn.h"
#include "game/frame/EnumTraits.h"
#include "game/machines/Backpack.h"
#include "game/machines/PlayerHarvestBackpack.h"
#include "game/machines/StaffSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;
using namespace furrow;

namespace {

// Drives a real Barn and PlayerHarvestBackpack through an engine loop and times single ticks while
// crops move between them. CollectAsync starts the transfer once and is left to run, so each timed
// Tick advances it a little. When the barn's stock reaches zero, the timer pauses while both
// stores are reset and a new transfer starts under a fresh cancellation token.
constexpr float kStep = 0.02f;

// Borrows its store: the pointer is null until Init or SetHarvestBackpack sets it, and nothing
// here frees it.
class PlayerHolder final : public Component, public IBackpack {
public:
    IHarvestBackpack* HarvestBackpack() const override { return _store; }
    void SetHarvestBackpack(IHarvestBackpack* store) override { _store = store; }
    void Init(IHarvestBackpack& store) override { _store = &store; }

private:
    IHarvestBackpack* _store = nullptr;
};

std::vector<HarvestType> EveryCrop() {
    const auto values = EnumTraits<HarvestType>::Values();
    return {values.begin(), values.end()};
}

void BM_FullBarnEmptiesIntoThePlayer(benchmark::State& state) {
    FrameLoop loop;
    // Frame and physics deltas are equal, so one tick carries one physics step.
    loop.SetFixedFrameDelta(kStep);
    loop.GetTime().fixedDeltaTime = kStep;
    TaskScheduler tasks{loop};
    SceneManager scenes{loop};
    Container container;
    StaffSettings staffSettings;
    staffSettings.BarnBackpackSingleHarvestCapacity = 60;
    container.BindInstance(staffSettings);
    Scene& scene = scenes.CreateScene("Farm");
    const std::vector<HarvestType> crops = EveryCrop();

    // Created inactive, so the backpack and delivery time are in place before the barn is switched
    // on.
    SceneObject& barnObject = scene.CreateObject("Barn", false);
    BarnBackpack& backpack = barnObject.AddComponent<BarnBackpack>(crops);
    backpack.Construct(container);
    Barn& barn = barnObject.AddComponent<Barn>();
    barn.SetBackpack(&backpack);
    barn.SetDeliveryTime(2);
    barnObject.SetActive(true);
    SceneObject& playerObject = scene.CreateObject("Player");
    PlayerHolder& player = playerObject.AddComponent<PlayerHolder>();
    PlayerHarvestBackpack playerStore(&playerObject.GetTransform());
    player.Init(playerStore);
    IHarvestBackpack& stock = *barn.HarvestBackpack();

    std::unique_ptr<CancellationSource> token;
    int items = 0;
    for (auto _ : state) {
        if (stock.CollectedHarvests().Count() == 0) {
            state.PauseTiming();
            // Ends the previous transfer before another starts on the same stores; the first
            // refill has no token yet.
            if (token)
                token->Cancel();
            for (HarvestType crop : crops) {
                // Empties the player, so crops don't pile up from one round to the next.
                if (int held = playerStore.GetCount(crop))
                    playerStore.Get(crop, held);
                stock.Collect(crop, staffSettings.BarnBackpackSingleHarvestCapacity);
            }
            items = stock.CollectedHarvests().Count();
            token = std::make_unique<CancellationSource>();
            barn.CollectAsync(barn, player, token->Token()).Forget();
            state.ResumeTiming();
        }
        loop.Tick(0);
    }
    // Stops a transfer still under way while the objects it uses exist.
    if (token)
        token->Cancel();
    state.counters["items"] = items;
    // Computed, not measured: 2 s / 0.02 s = 100 steps. The 2 must match SetDeliveryTime.
    state.counters["steps_per_emptying"] = 2 / kStep;
}
BENCHMARK(BM_FullBarnEmptiesIntoThePlayer)->Unit(benchmark::kMicrosecond);

} // namespace
