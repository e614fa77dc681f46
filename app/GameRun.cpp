#include "app/GameRun.h"

#include "app/ContentLocation.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "game/startup/Game.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace furrow::app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void RequestStop(int) {
    g_stopRequested = 1;
}

} // namespace

int RunGame(const Options& options) {
    std::string error;
    const auto content = FindContent(options.contentDir, error);
    if (content.empty()) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 1;
    }
    GameOptions gameOptions;
    gameOptions.contentDir = content;
    try {
        gameOptions.dataDir = engine::PrepareDataDir(options.dataDir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "furrow: %s\n", failure.what());
        return 1;
    }
    std::unique_ptr<engine::Application> app = engine::CreateHeadlessApplication();
    if (!app->Open(engine::AppConfig{}, error)) {
        std::fprintf(stderr, "furrow: %s\n", error.c_str());
        return 2;
    }

    Game game(gameOptions);
    game.Loop().SetFixedFrameDelta(options.fixedDt.value_or(1.0f / 60.0f));
    try {
        game.Boot();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }

    // Stopping by signal is a normal end: the profile is saved on the way out.
    g_stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    int status = 0;
    auto fatal = [&] {
        if (game.FatalError().empty() || status != 0)
            return false;
        std::fprintf(stderr, "%s\n", game.FatalError().c_str());
        status = 1;
        return true;
    };
    engine::RunOptions run;
    run.maxFrames = options.frames;
    run.afterEvents = [&](engine::Input& input) {
        if (g_stopRequested || fatal())
            input.RequestQuit();
    };
    app->Run(game.Loop(), run);
    fatal();
    game.Shutdown();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

} // namespace furrow::app
