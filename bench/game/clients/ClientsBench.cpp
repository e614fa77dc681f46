// The first farm while the orders bot plays it: clients walking in and out, crops riding the belts,
// money jumping onto the stack and flying to the player, over the frame loop with physics, tasks and
// tweens, as `furrow --headless --autoplay orders` runs it. Reported as simulated frames per
// wall-clock second (one core), over the frames after the level loaded.
#include "bench/game/autoplay/BotFrames.h"
#include "game/frame/IProgressData.h"

namespace {

void OrdersFrames(benchmark::State& state) {
    furrow::bench::MeasureBotFrames(
        state, "orders",
        [](furrow::Game& game) { game.Container().Resolve<furrow::IProgressData>().SetLevelIndex(1); },
        "the bot did not fill its order");
}
BENCHMARK(OrdersFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
