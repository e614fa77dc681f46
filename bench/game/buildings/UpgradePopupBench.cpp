// The upgrade popup of the shipped interface opening on its tools tab (five panels of three items made
// at start; the shipped catalogue fills three panels of one item): the request, the show and refresh,
// and one layout and text pass of the interface. And a whole payment run for the tutorial's first plot
// as the purchase area makes it: 100 portions, each taken from the wallet and paid into the plot in one
// grouped save of both documents.
#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "engine/ui/UiDraw.h"
#include "game/frame/ILevelData.h"
#include "game/frame/startup/Game.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/UpgradePopup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace furrow;

namespace {

std::filesystem::path UpgradeBenchContent() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

struct BootedGame {
    BootedGame() {
        engine::SetMinLogLevel(engine::LogLevel::Error);
        options.contentDir = UpgradeBenchContent();
        options.dataDir = mkdtemp(pattern);
        game = std::make_unique<Game>(options);
        game->Loop().SetFixedFrameDelta(1.0f / 60.0f);
        game->Boot();
        for (int i = 0; i < 600; ++i)
            game->Loop().Tick(0);
    }
    ~BootedGame() {
        game->Shutdown();
        game.reset();
        std::filesystem::remove_all(options.dataDir);
    }
    char pattern[40] = "/tmp/furrow-upgrade-bench-XXXXXX";
    GameOptions options;
    std::unique_ptr<Game> game;
};

void BM_UpgradePopupOpens(benchmark::State& state) {
    BootedGame booted;
    Game& game = *booted.game;
    UISystem& ui = game.Container().Resolve<UISystem>();
    engine::UiDrawPass pass;
    for (auto _ : state) {
        ui.ShowWindow<UpgradePopup>();
        pass.Build(game.Scenes(), {540, 960}, nullptr);
        benchmark::DoNotOptimize(pass.Layers().size());
        state.PauseTiming();
        ui.ReturnToPreviousWindow();
        for (int i = 0; i < 30; ++i)
            game.Loop().Tick(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpgradePopupOpens)->Unit(benchmark::kMicrosecond);

void BM_PlotPaymentRunSaves(benchmark::State& state) {
    constexpr int kPortions = 100;
    BootedGame booted;
    Game& game = *booted.game;
    IUser& user = game.Container().Resolve<IUser>();
    ILevelData& levelData = game.Container().Resolve<ILevelData>();
    Storage& storage = game.Container().Resolve<Storage>();
    const std::vector<LandPlotConfig> fresh = levelData.LandPlotConfigs();
    for (auto _ : state) {
        // Two coins a portion: 200 of a price no portion completes, so no plot refresh is timed.
        for (int i = 0; i < kPortions; ++i) {
            const Storage::Group portion(&storage);
            user.SpendCurrency(CurrencyType::Money, 2);
            levelData.TryPurchaseLandPlot(1, 2);
        }
        state.PauseTiming();
        user.ClaimReward(RewardItem(RewardType::Money, 2 * kPortions));
        levelData.SetLandPlotConfigs(fresh);
        state.ResumeTiming();
    }
    state.counters["us_per_portion"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPortions,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlotPaymentRunSaves)->Unit(benchmark::kMillisecond);

} // namespace
