// The camera show of new land on the shipped tutorial farm, past the tutorial: when a plot is bought the
// camera frames it, then the plot it offers, each centred on screen by the end of its showing; then it
// goes back to the player.
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiCamera.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/fields/plots/PurchasingLandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/IUser.h"
#include "game/profile/RewardItem.h"
#include "game/ui/WorldPanels.h"
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace furrow;

namespace {

constexpr float kShowStep = 1.0f / 30.0f;

class LandShowFraming : public testing_support::ShippedGame {
protected:
    void SetUp() override {
        MakeGame(kShowStep);
        world = std::make_unique<engine::RenderWorld>(resources, &game->Scenes());
        BootAt(0);
        ASSERT_TRUE(RunUntil([&] { return Player() && Get<GlobalData>().LandPlotController(); }, 30))
            << game->FatalError();
        Get<ITutorialData>().SetupStep(TutorialStep::Finish);
        Get<LevelFlowController>().Start();
        Run(1);
    }

    template <class T>
    T& Get() const {
        return game->Container().Resolve<T>();
    }
    PlayerController* Player() const {
        GlobalData* global = game->Container().TryResolve<GlobalData>();
        return global ? global->PlayerController().Value().Get() : nullptr;
    }
    LandPlot& Plot(int index) const {
        return *Get<GlobalData>().LandPlotController()->LandPlots()[index].Get();
    }
    // Pays for a plot as its purchase area does: the wallet first, then the level data.
    void Buy(int plot) {
        const LandPlotConfig& record = Get<ILevelData>().GetLandPlotConfig(plot);
        const int left = record.PurchasePrice() - record.DonatedCount();
        Get<IUser>().ClaimReward(RewardItem(RewardType::Money, left));
        Get<IUser>().SpendCurrency(CurrencyType::Money, left);
        Get<ILevelData>().TryPurchaseLandPlot(plot, left);
    }
    // Where the main camera sees `world`, 0..1 across the screen from the top-left.
    engine::Vec2 OnScreen(engine::Vec3 at) const {
        const engine::UiCameraView view =
            engine::UiCameraViewOf(WorldPanels::MainCamera(game->Scenes())->View());
        const engine::Vec3 screen = view.WorldToScreenPoint(at);
        return engine::Vec2(screen.x, screen.y) / view.viewportSize;
    }

    engine::RenderResources resources;
    std::unique_ptr<engine::RenderWorld> world;
};

} // namespace

TEST_F(LandShowFraming, EachShownPlotIsCentredOnScreenByTheEndOfItsShowing) {
    auto* show = game->Scenes().ActiveScene()->FindComponent<PurchasingLandPlotController>();
    ASSERT_NE(show, nullptr);
    ASSERT_NE(WorldPanels::MainCamera(game->Scenes()), nullptr);
    Buy(0);
    ASSERT_TRUE(RunUntil([&] { return show->Shown() != nullptr; }, 1));

    // Each showing's last frame: the plot's look is centred on its object (the Plot template).
    std::vector<const IPurchasable*> framed;
    const IPurchasable* last = show->Shown();
    engine::Vec2 seen(0.5f);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (show->Shown() != last) {
                if (const auto* plot = dynamic_cast<const LandPlot*>(last)) {
                    framed.push_back(last);
                    const engine::Vec2 centre = seen;
                    EXPECT_NEAR(centre.x, 0.5f, 0.04f) << plot->Object().Name();
                    EXPECT_NEAR(centre.y, 0.5f, 0.04f) << plot->Object().Name();
                }
                last = show->Shown();
            }
            if (const auto* plot = dynamic_cast<const LandPlot*>(show->Shown()))
                seen = OnScreen(plot->GetTransform().Position());
            return !show->IsShowing();
        },
        20));
    EXPECT_EQ(framed, (std::vector<const IPurchasable*>{&Plot(0), &Plot(1)}))
        << "the bought plot, then the one it offers";
}
