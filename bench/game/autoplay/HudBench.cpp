// The heads-up display in steady play at its busiest: the field-cycle bot driving with the stage panel
// up, a counter for every crop the game grows in the currency bar, and ten floating texts rising at
// once (shown again each second, as a run of sales does). Reports the time of the HUD's layout and
// draw build per frame (us/HUD frame) and the heap allocations per frame of the whole frame and of the
// HUD part alone (the aim is none).
#include "bench/game/autoplay/BenchContent.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDraw.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/GlobalData.h"
#include "game/frame/HarvestType.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/InGameUISystem.h"
#include "tools/alloccount/AllocationCounter.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using furrow::bench::Content;

// Ten texts over the farm around the player, as a burst of coin rewards shows them.
void ShowTenFloatingTexts(furrow::Game& game, const std::string& text) {
    furrow::GlobalData& global = game.Container().Resolve<furrow::GlobalData>();
    furrow::PlayerController* player = global.PlayerController().Value().Get();
    furrow::InGameUISystem* texts = global.InGameUISystem();
    if (!player || !texts)
        return;
    const engine::Vec3 at = player->GetTransform().Position();
    for (int i = 0; i < furrow::InGameUISystem::MaxAnnouncerCount; ++i)
        texts->ShowAnnouncer(at + engine::Vec3(float(i % 5) - 2.0f, 0, float(i / 5)), text,
                             engine::Rgba{1, 0.82f, 0.25f, 1});
}

void HudAtItsBusiest(benchmark::State& state) {
    engine::SetMinLogLevel(engine::LogLevel::Error);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    char pattern[] = "/tmp/furrow-hud-bench-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    long frames = 0, allocations = 0, hudAllocations = 0;
    {
        furrow::autoplay::HeadlessPlay play(Content(), data, "field-cycle", quiet);
        if (!play.PlayUntil("driving", 100000))
            state.SkipWithError("the bot never drove");
        furrow::Game& game = play.GetGame();
        furrow::PlayerController* player =
            game.Container().Resolve<furrow::GlobalData>().PlayerController().Value().Get();
        if (furrow::IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr)
            for (furrow::HarvestType type : furrow::EnumTraits<furrow::HarvestType>::Values())
                if (backpack->CanCollect(type))
                    backpack->Collect(type, 3);
        const std::string text = "+60";
        engine::UiDrawPass hud;
        for (int i = 0; i < 60; ++i)
            play.Frame();
        for (auto _ : state) {
            if (frames % 60 == 0)
                ShowTenFloatingTexts(game, text);
            {
                furrow::alloccount::AllocationScope scope;
                play.Frame();
                allocations += scope.Count();
            }
            furrow::alloccount::AllocationScope scope;
            const auto start = std::chrono::steady_clock::now();
            hud.Build(game.Scenes(), engine::Vec2(540, 960), nullptr);
            const auto end = std::chrono::steady_clock::now();
            hudAllocations += scope.Count();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            ++frames;
        }
        if (std::string(play.Bot().Activity()) != "driving")
            state.SkipWithError("the bot stopped driving before the frames ended");
    }
    std::filesystem::remove_all(data);
    std::fclose(quiet);
    state.counters["allocations/frame"] = frames ? double(allocations) / double(frames) : 0;
    state.counters["HUD allocations/frame"] = frames ? double(hudAllocations) / double(frames) : 0;
}
BENCHMARK(HudAtItsBusiest)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1200);

} // namespace
