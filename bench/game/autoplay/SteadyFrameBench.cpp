// Steady play: the field-cycle bot driving the tractor over its field with the HUD up, as the
// headless game runs it plus the render collection and HUD draw a window adds. Reports the heap
// allocations of 1,000 such frames (the aim is none) and the time of one. With FURROW_ALLOC_TRACE set,
// prints the call stacks of the first allocations to stderr.
#include "bench/game/autoplay/BenchContent.h"
#include "engine/base/Log.h"
#include "tools/alloccount/AllocationCounter.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using furrow::bench::Content;

void SteadyDrivingFrames(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    char pattern[] = "/tmp/furrow-steady-bench-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    long allocations = 0, frames = 0;
    {
        furrow::autoplay::HeadlessPlay play(Content(), data, "field-cycle", quiet);
        if (!play.PlayUntil("driving", 100000))
            state.SkipWithError("the bot never drove");
        for (int i = 0; i < 60; ++i)
            play.Frame(); // past the first frames in the seat, which start the drive's effects
        for (auto _ : state) {
            furrow::alloccount::AllocationScope scope;
            for (int i = 0; i < 1000; ++i)
                play.Frame();
            allocations += scope.Count();
            frames += 1000;
        }
        if (std::string(play.Bot().Activity()) != "driving")
            state.SkipWithError("the bot stopped driving before the 1,000 frames ended");
        furrow::alloccount::PrintAllocationTraces(stderr);
    }
    std::filesystem::remove_all(data);
    std::fclose(quiet);
    state.counters["allocations/1000 frames"] = frames ? 1000.0 * allocations / frames : 0;
    state.counters["us/frame"] = benchmark::Counter(
        static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SteadyDrivingFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
