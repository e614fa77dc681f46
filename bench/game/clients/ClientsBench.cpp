// The first farm while the orders bot plays it: clients walking in and out, crops riding the belts,
// money jumping onto the stack and flying to the player, over the frame loop with physics, tasks and
// tweens, as `furrow --headless --autoplay orders` runs it. Reported as simulated frames per
// wall-clock second (one core), over the frames after the level loaded.
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/IProgressData.h"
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

std::filesystem::path ClientsBenchContent() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

void OrdersFrames(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/furrow-clients-bench-XXXXXX";
        const std::filesystem::path data = mkdtemp(pattern);
        {
            furrow::GameOptions options;
            options.contentDir = ClientsBenchContent();
            options.dataDir = data;
            furrow::Game game(options);
            game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
            engine::EventSystem events(game.Scenes());
            events.SetScreenSize({540, 960});
            engine::Input input;
            game.Boot();
            game.Container().Resolve<furrow::IProgressData>().SetLevelIndex(1);
            std::string error;
            auto bot = furrow::autoplay::CreateAutoplay("orders", game, quiet, error);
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
                state.SkipWithError("the bot did not fill its order");
            game.Shutdown();
        }
        std::filesystem::remove_all(data);
    }
    std::fclose(quiet);
    state.counters["frames_per_second"] = seconds > 0 ? frames / seconds : 0;
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
}
BENCHMARK(OrdersFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
