// The whole headless game while the field-cycle bot plays: the frame loop with physics, tasks, tweens,
// the interface's pointer routing and the bot's own input, as `furrow --headless --autoplay` runs it.
// Reported as simulated frames per wall-clock second (one core), over the frames after the level loaded.
#include "bench/game/autoplay/BenchContent.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "tools/autoplay/Autoplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using furrow::bench::Content;

void FieldCycleFrames(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/furrow-autoplay-bench-XXXXXX";
        const std::filesystem::path data = mkdtemp(pattern);
        {
            furrow::GameOptions options;
            options.contentDir = Content();
            options.dataDir = data;
            furrow::Game game(options);
            game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
            engine::EventSystem events(game.Scenes());
            events.SetScreenSize({540, 960});
            engine::Input input;
            game.Boot();
            std::string error;
            auto bot = furrow::autoplay::CreateAutoplay("field-cycle", game, quiet, error);
            bool loaded = false;
            auto subscription = game.Container().Resolve<furrow::LevelFlowController>().Loaded().Subscribe(
                [&] { loaded = true; });
            auto frame = [&](double now) {
                input.BeginFrame(now);
                bot->BeforeInput(input);
                events.Process(input);
                game.Loop().Tick(0);
            };
            double now = 0;
            for (long i = 0; !loaded && i < 100000; ++i)
                frame(now += 1.0 / 60.0);
            const auto start = std::chrono::steady_clock::now();
            long played = 0;
            for (; !bot->IsDone() && played < 200000; ++played)
                frame(now += 1.0 / 60.0);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frames += static_cast<double>(played);
            if (bot->ExitCode() != 0)
                state.SkipWithError("the bot did not finish its cycle");
            game.Shutdown();
        }
        std::filesystem::remove_all(data);
    }
    std::fclose(quiet);
    state.counters["frames_per_second"] = seconds > 0 ? frames / seconds : 0;
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
}
BENCHMARK(FieldCycleFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
