// Steady play: the field-cycle bot driving the tractor over its field through every stage with the HUD
// up, as the headless game runs it plus the render collection and HUD draw a window adds. A first cycle
// warms the game up (pools fill, first activations); a second bot then drives the same field through
// Planting, Irrigating and Harvesting back to Planting, and every frame of that drive is counted, then
// 1,000 idle frames once its crop has landed. Reports the heap allocations per 1,000 frames of each (the
// aim is none) and the time of a driving frame. With FURROW_ALLOC_TRACE set, prints the call stacks of
// the allocations to stderr.
#include "bench/game/autoplay/BenchContent.h"
#include "engine/base/Log.h"
#include "tools/alloccount/AllocationCounter.h"
#include "tools/autoplay/FieldCycleBot.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using furrow::bench::Content;

constexpr long kMaxDriveFrames = 60 * 600;

void SteadyDrivingFrames(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    char pattern[] = "/tmp/furrow-steady-bench-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    long driving = 0, drivingFrames = 0, idle = 0, idleFrames = 0;
    double drivingSeconds = 0;
    {
        furrow::autoplay::HeadlessPlay play(Content(), data, "field-cycle", quiet);
        for (auto _ : state) {
            if (!play.PlayUntil("", 100000) || play.Bot().ExitCode() != 0)
                state.SkipWithError("the warm-up cycle did not finish");
            play.StartBot(std::make_unique<furrow::autoplay::FieldCycleBot>(play.GetGame(), quiet, 1e9));
            if (!play.PlayUntil("driving", 100000))
                state.SkipWithError("the bot never drove");
            const auto start = std::chrono::steady_clock::now();
            {
                furrow::alloccount::AllocationScope scope;
                while (std::strcmp(play.Bot().Activity(), "driving") == 0 &&
                       drivingFrames < kMaxDriveFrames) {
                    play.Frame();
                    ++drivingFrames;
                }
                driving = scope.Count();
            }
            drivingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!play.PlayUntil("", 100000) || play.Bot().ExitCode() != 0)
                state.SkipWithError("the second cycle did not finish");
            for (int i = 0; i < 120; ++i)
                play.Frame(); // the last crop flies into the store
            furrow::alloccount::AllocationScope scope;
            for (; idleFrames < 1000; ++idleFrames)
                play.Frame();
            idle = scope.Count();
        }
        furrow::alloccount::PrintAllocationTraces(stderr);
    }
    std::filesystem::remove_all(data);
    std::fclose(quiet);
    state.counters["driving frames"] = static_cast<double>(drivingFrames);
    state.counters["driving allocations/1000 frames"] = drivingFrames ? 1000.0 * driving / drivingFrames : 0;
    state.counters["idle allocations/1000 frames"] = idleFrames ? 1000.0 * idle / idleFrames : 0;
    state.counters["us/driving frame"] = drivingFrames ? 1e6 * drivingSeconds / drivingFrames : 0;
}
BENCHMARK(SteadyDrivingFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
