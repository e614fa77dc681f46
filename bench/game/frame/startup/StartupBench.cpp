// From nothing to the tutorial level, headless: building the game, installing and starting the container
// (the profile loads from a fresh save), loading "UICommon" and the level scene, up to the moment the
// level flow raises Loaded and would show the main window. The authored loading time only holds the
// loading screen up after that, so it is not part of the figure. Content parsing is measured on its
// own, and the peak resident memory is reported after the level has loaded.
#include "engine/base/Log.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/GameContent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::filesystem::path Content() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

void BootToTutorialLevel(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Warning);
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        char pattern[] = "/tmp/furrow-startup-bench-XXXXXX";
        std::filesystem::path data = mkdtemp(pattern);
        state.ResumeTiming();

        furrow::GameOptions options;
        options.contentDir = Content();
        options.dataDir = data;
        furrow::Game game(options);
        game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
        game.Boot();
        bool loaded = false;
        auto subscription = game.Container().Resolve<furrow::LevelFlowController>().Loaded().Subscribe(
            [&] { loaded = true; });
        long frame = 0;
        for (; !loaded && frame < 10000; ++frame)
            game.Loop().Tick(0);
        frames = frame;

        state.PauseTiming();
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["frames"] = static_cast<double>(frames);
        game.Shutdown();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
}
BENCHMARK(BootToTutorialLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

void ParseAndCheckAllContent(benchmark::State& state) {
    engine::ComponentRegistry registry;
    furrow::RegisterGameContent(registry);
    for (auto _ : state) {
        engine::ContentLibrary library(Content(), registry);
        library.CheckAll();
    }
}
BENCHMARK(ParseAndCheckAllContent)->Unit(benchmark::kMillisecond);

} // namespace
