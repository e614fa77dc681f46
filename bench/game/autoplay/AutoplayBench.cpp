// The whole headless game while the field-cycle bot plays: the frame loop with physics, tasks, tweens,
// the interface's pointer routing and the bot's own input, as `furrow --headless --autoplay` runs it.
// Reported as simulated frames per wall-clock second (one core), over the frames after the level loaded.
#include "bench/game/autoplay/BotFrames.h"

namespace {

void FieldCycleFrames(benchmark::State& state) {
    furrow::bench::MeasureBotFrames(state, "field-cycle", nullptr, "the bot did not finish its cycle");
}
BENCHMARK(FieldCycleFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
