// The merchant popup of the shipped interface opening with five rows while the player carries five
// crops: the request, the show (rows set up, sliders placed, texts written) and one layout and text
// pass of the interface, as the frame that shows it would do. Closing it between runs is not timed.
#include "engine/base/Log.h"
#include "engine/di/Container.h"
#include "engine/ui/UiDraw.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace furrow;

namespace {

std::filesystem::path Content() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

void BM_MerchantPopupOpensWithFiveRows(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    char pattern[] = "/tmp/furrow-popup-bench-XXXXXX";
    GameOptions options;
    options.contentDir = Content();
    options.dataDir = mkdtemp(pattern);
    Game game(options);
    game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
    game.Boot();
    for (int i = 0; i < 600; ++i)
        game.Loop().Tick(0);
    PlayerController* player = game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    if (!player || !player->HarvestBackpack()) {
        state.SkipWithError("the shipped farm has no player");
        return;
    }
    const std::vector<HarvestType> crops = {HarvestType::Wheat, HarvestType::Corn, HarvestType::Sunflower,
                                            HarvestType::Tomato, HarvestType::Wheat_Flour};
    for (HarvestType crop : crops)
        player->HarvestBackpack()->Collect(crop, 40);
    UISystem& ui = game.Container().Resolve<UISystem>();
    const WindowData data = {{UIKeys::MerchantHarvestTypesData, crops}};
    engine::UiDrawPass pass;
    for (auto _ : state) {
        ui.ShowWindow<MerchantPopup>(data);
        pass.Build(game.Scenes(), {540, 960}, nullptr);
        benchmark::DoNotOptimize(pass.Layers().size());
        state.PauseTiming();
        ui.ReturnToPreviousWindow();
        for (int i = 0; i < 30; ++i)
            game.Loop().Tick(0);
        state.ResumeTiming();
    }
    game.Shutdown();
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_MerchantPopupOpensWithFiveRows)->Unit(benchmark::kMicrosecond);

// The same layout and text pass with the popup closed: what the frame pays anyway, so the difference is
// the popup's own share.
void BM_InterfacePassWithThePopupClosed(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    char pattern[] = "/tmp/furrow-popup-bench-XXXXXX";
    GameOptions options;
    options.contentDir = Content();
    options.dataDir = mkdtemp(pattern);
    Game game(options);
    game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
    game.Boot();
    for (int i = 0; i < 600; ++i)
        game.Loop().Tick(0);
    engine::UiDrawPass pass;
    for (auto _ : state) {
        pass.Build(game.Scenes(), {540, 960}, nullptr);
        benchmark::DoNotOptimize(pass.Layers().size());
    }
    game.Shutdown();
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_InterfacePassWithThePopupClosed)->Unit(benchmark::kMicrosecond);

} // namespace
