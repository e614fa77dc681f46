// A bot playing the headless game as `furrow --headless --autoplay SCRIPT` runs it, timed over the
// frames after the level loaded. Reported as simulated frames per wall-clock second (one core).
#pragma once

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
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace furrow::bench {

// `prepare` runs after boot and before the bot is made (a save's level, say); `failure` is reported
// when the bot does not exit 0.
inline void MeasureBotFrames(benchmark::State& state, const char* script,
                             const std::function<void(Game&)>& prepare, const char* failure) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        char pattern[] = "/tmp/furrow-bot-bench-XXXXXX";
        const std::filesystem::path data = mkdtemp(pattern);
        {
            GameOptions options;
            options.contentDir = Content();
            options.dataDir = data;
            Game game(options);
            game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
            engine::EventSystem events(game.Scenes());
            events.SetScreenSize({540, 960});
            engine::Input input;
            game.Boot();
            if (prepare)
                prepare(game);
            std::string error;
            auto bot = autoplay::CreateAutoplay(script, game, quiet, error);
            bool loaded = false;
            auto subscription =
                game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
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
                state.SkipWithError(failure);
            game.Shutdown();
        }
        std::filesystem::remove_all(data);
    }
    std::fclose(quiet);
    state.counters["frames_per_second"] = seconds > 0 ? frames / seconds : 0;
    state.counters["us_per_frame"] = frames > 0 ? seconds * 1e6 / frames : 0;
}

} // namespace furrow::bench
