// The day's end in the shipped game: the game window's NEXT DAY button appears exactly when the last plot
// of the farm is bought; pressing it wins the day, the result window pays the day's coins and loads the
// next farm, with the money, the upgrade levels and the stored level index carried over; after the
// listed farms the looped ones follow in turn. And the settings popup's music and sound toggles are
// preferences a restart keeps. The `next-day` bot plays the last plot of a day through the binary.
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LocalConfig.h"
#include "game/frame/startup/Game.h"
#include "game/profile/IUser.h"
#include "game/profile/RewardItem.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MainWindow.h"
#include "game/ui/hud/ResultWindow.h"
#include "game/ui/hud/UINewPlantingField.h"
#include "tests/game/frame/startup/FurrowBinary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Runs a whole Game in the test process on the shipped content and plays it through its own
// services and buttons. Restart swaps in a new Game over the same data directory, so what a later
// Game knows of the earlier one comes from what was stored. A day goes in a fixed order: start the
// level flow, run some frames, buy plots, press NEXT DAY, then continue. Time passes only in
// Frames, so each step is followed by enough frames for its effect to show.
class NextDay : public ::testing::Test {
protected:
    // The first boot takes the same path as a restart: the members are already built here, and
    // resetting the still empty `game` does nothing.
    NextDay() { Restart(); }

    void Restart() {
        // The old game must be gone before the new one is built. Assigning over it would construct
        // the second while the first still lived, with both on one data directory.
        game.reset();
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<Game>(options);
        // Each tick counts as 0.1 s however fast the test runs, so the frame counts below are game
        // time: 40 frames are 4 s.
        game->Loop().SetFixedFrameDelta(0.1f);
        game->Boot();
        // Loading goes on over frames after Boot; 300 of them allow it 30 s of game time.
        Frames(300);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->Loop().Tick(0);
    }
    // Resolved anew on each call, so it reaches the current game. A reference kept across Restart
    // would belong to the destroyed one.
    template <class T>
    T& Get() {
        return game->Container().Resolve<T>();
    }
    // Null when no window is current, when the current one is of another type, or when it is
    // inactive in the hierarchy.
    template <class T>
    T* Shown() {
        auto* window = dynamic_cast<T*>(Get<UISystem>().Current());
        return window && window->Object().ActiveInHierarchy() ? window : nullptr;
    }
    const std::string& Farm() { return game->Scenes().ActiveScene()->Name(); }
    // Needs a loaded farm, since the controller is dereferenced unchecked. Ask again after a
    // change of farm instead of keeping the reference.
    LandPlotController& Plots() { return *Get<GlobalData>().LandPlotController(); }
    bool NextDayShown() {
        GameWindow* window = Shown<GameWindow>();
        return window && window->NextDayButton() && window->NextDayButton()->Object().ActiveInHierarchy();
    }
    // Pays for a plot as its purchase area does: the wallet first, then the level data.
    void Buy(int plot) {
        const LandPlotConfig& record = Get<ILevelData>().GetLandPlotConfig(plot);
        // Only the unpaid rest is charged: a plot priced 300 with 120 already donated takes 180.
        // It is worked out before the purchase changes the record.
        const int left = record.PurchasePrice() - record.DonatedCount();
        Get<IUser>().SpendCurrency(CurrencyType::Money, left);
        Get<ILevelData>().TryPurchaseLandPlot(plot, left);
        Frames(1);
    }
    // Leaves the last `left` plots of the list alone: with 5 plots and 1 left, indices 0 to 3 are
    // bought. Adding `left` to `i`, not subtracting it from the size, avoids unsigned wrap-around
    // when `left` exceeds the size. The wallet must already hold enough for them all.
    void BuyAllBut(int left) {
        const auto& plots = Plots().LandPlots();
        for (size_t i = 0; i + static_cast<size_t>(left) < plots.size(); ++i)
            if (!plots[i]->IsPurchased())
                Buy(static_cast<int>(i));
    }
    // A day won through the buttons; false when a button was not there to press.
    bool PlayTheDayOut() {
        Get<LevelFlowController>().Start();
        Frames(2);
        BuyAllBut(0);
        if (!NextDayShown())
            return false;
        Shown<GameWindow>()->NextDayButton()->Press();
        Frames(40);
        ResultWindow* result = Shown<ResultWindow>();
        if (!result)
            return false;
        result->ContinueButton()->Press();
        Frames(100);
        // The main window means the next farm is up and waiting, so the next day can start from
        // here.
        return Shown<MainWindow>() != nullptr;
    }

    // Declared before `game`, so destroyed after it: the directory outlives the game that uses it.
    testing_support::TempDir data;
    std::unique_ptr<Game> game;
};

} // namespace

TEST_F(NextDay, TheButtonAppearsWithTheLastPlotAndTheDayCarriesMoneyAndUpgradesToTheNextFarm) {
    ASSERT_EQ(game->FatalError(), "");
    Get<LevelFlowController>().Start();
    Frames(2);
    ASSERT_NE(Shown<GameWindow>(), nullptr);
    const int plots = static_cast<int>(Plots().LandPlots().size());
    // With fewer than two plots there would be no purchase to make before the last one.
    ASSERT_GE(plots, 2);
    Get<IUser>().ClaimReward(RewardItem(RewardType::Money, 100000));
    BuyAllBut(1);
    EXPECT_FALSE(Plots().IsCompleted());
    EXPECT_FALSE(NextDayShown()) << "one plot left";
    Buy(plots - 1);
    EXPECT_TRUE(Plots().IsCompleted());
    EXPECT_TRUE(NextDayShown()) << "the last plot bought";

    Get<IUser>().Upgrade(MachineType::Tractor);
    // The level and the money are read after the upgrade and before the press, so any cost of the
    // upgrade is already out and only the day's reward may change the sum.
    const int tractor = Get<IUser>().GetUpgradeLevel(MachineType::Tractor);
    const int money = Get<IUser>().Money().Value();
    const int levelIndex = Get<IProgressData>().LevelIndex();
    Shown<GameWindow>()->NextDayButton()->Press();
    Frames(40);
    ResultWindow* result = Shown<ResultWindow>();
    ASSERT_NE(result, nullptr);
    const int reward = Get<LevelSettings>().CompleteCoinCount();
    EXPECT_EQ(result->CompleteRewardLabel()->GetText(), "+" + std::to_string(reward));
    result->ContinueButton()->Press();
    Frames(100);
    ASSERT_EQ(game->FatalError(), "");
    ASSERT_NE(Shown<MainWindow>(), nullptr) << "the next farm waits for its first touch";
    // A copy, because it is compared again after Restart has destroyed this game's settings.
    const std::string next = Get<LevelSettings>().GetLevelConfig(levelIndex + 1).SceneName;
    EXPECT_EQ(Farm(), next);
    EXPECT_EQ(Get<IUser>().Money().Value(), money + reward);
    EXPECT_EQ(Get<IUser>().GetUpgradeLevel(MachineType::Tractor), tractor);
    EXPECT_FALSE(Plots().IsCompleted()) << "a new farm with its own plots to buy";
    Get<LevelFlowController>().Start();
    Frames(2);
    EXPECT_FALSE(NextDayShown());

    // Stored: a restart opens the new farm, with the money.
    Restart();
    ASSERT_EQ(game->FatalError(), "");
    EXPECT_EQ(Get<IProgressData>().LevelIndex(), levelIndex + 1);
    EXPECT_EQ(Farm(), next);
    EXPECT_EQ(Get<IUser>().Money().Value(), money + reward);
}

TEST_F(NextDay, AFarmStoredWithEveryPlotBoughtShowsTheButtonAfterARestart) {
    Get<LevelFlowController>().Start();
    Frames(2);
    Get<IUser>().ClaimReward(RewardItem(RewardType::Money, 100000));
    BuyAllBut(0);
    Restart();
    ASSERT_EQ(game->FatalError(), "");
    // Checked before the level flow starts: the completed state comes from the stored plots alone.
    EXPECT_TRUE(Plots().IsCompleted());
    Get<LevelFlowController>().Start();
    Frames(2);
    EXPECT_TRUE(NextDayShown());
}

TEST_F(NextDay, ABoughtFieldIsAnnouncedWithItsCropForAWhile) {
    Get<LevelFlowController>().Start();
    Frames(2);
    Get<IUser>().ClaimReward(RewardItem(RewardType::Money, 100000));
    UINewPlantingField* card = game->Scenes().PersistentScene().FindComponent<UINewPlantingField>(true);
    ASSERT_NE(card, nullptr);
    const auto& plots = Plots().LandPlots();
    int next = -1;
    // Takes the first unbought plot that has a planting field; a plot without one has no crop to
    // announce.
    for (size_t i = 0; i < plots.size() && next < 0; ++i)
        if (!plots[i]->IsPurchased() && plots[i]->GetPlantingField())
            next = static_cast<int>(i);
    ASSERT_GE(next, 0);
    const HarvestType crop = plots[static_cast<size_t>(next)]->GetPlantingField()->HarvestType;
    engine::SceneObject& look = *card->Object().Find("Card");
    EXPECT_LT(look.GetTransform().LocalScale().x, 0.01f) << "hidden until a field is bought";
    Buy(next);
    // With the frame inside Buy this is 0.6 s after the purchase; the 40 frames further down bring
    // it to 4.6 s.
    Frames(5);
    EXPECT_EQ(card->IconName(), Get<HarvestSettings>().GetVisualConfig(crop)->Icon);
    EXPECT_GT(look.GetTransform().LocalScale().x, 0.9f) << "shown";
    Frames(40);
    EXPECT_LT(look.GetTransform().LocalScale().x, 0.01f) << "gone again after its show time";
}

TEST_F(NextDay, AfterTheListedFarmsTheLoopedOnesFollowInTurn) {
    Get<IUser>().ClaimReward(RewardItem(RewardType::Money, 1000000));
    const LevelSettings& settings = Get<LevelSettings>();
    // The tutorial, Level_1..3, then the looped ones round once and into the second round.
    std::vector<std::string> played{Farm()};
    // Each old farm plays on under the result window (its worker finishes a stage) with its records
    // forgotten: nothing of it may fail.
    testing_support::LogCapture log;
    // Seven days give eight names, the starting farm included. The level index keeps growing past
    // the list: index 6 is Level_Looped_1 again, as index 4 was.
    for (int day = 0; day < 7; ++day) {
        ASSERT_TRUE(PlayTheDayOut()) << "day " << day << " on " << Farm();
        ASSERT_EQ(game->FatalError(), "");
        played.push_back(Farm());
        EXPECT_EQ(Farm(), settings.GetLevelConfig(Get<IProgressData>().LevelIndex()).SceneName);
    }
    // The capture began after the boot, so only lines logged during the seven days are judged.
    for (const auto& line : log.Lines())
        EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(played,
              (std::vector<std::string>{"Level_Tutorial", "Level_1", "Level_2", "Level_3", "Level_Looped_1",
                                        "Level_Looped_2", "Level_Looped_1", "Level_Looped_2"}));
}

TEST_F(NextDay, TheSettingsPopupsMusicAndSoundTogglesAreKeptAcrossARestart) {
    Get<UISystem>().ShowWindow<SettingsPopup>();
    Frames(5);
    SettingsPopup* settings = Shown<SettingsPopup>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->MusicButton(), nullptr);
    ASSERT_NE(settings->SoundButton(), nullptr);
    // A fresh data directory starts with both on, so each first press below must turn its setting
    // off.
    ASSERT_TRUE(LocalConfig::IsMusicEnabled());
    ASSERT_TRUE(LocalConfig::IsSoundEnabled());
    settings->MusicButton()->Press();
    EXPECT_FALSE(LocalConfig::IsMusicEnabled());
    EXPECT_TRUE(LocalConfig::IsSoundEnabled()) << "each toggle is its own";
    settings->SoundButton()->Press();
    EXPECT_FALSE(LocalConfig::IsSoundEnabled());

    Restart();
    EXPECT_FALSE(LocalConfig::IsMusicEnabled());
    EXPECT_FALSE(LocalConfig::IsSoundEnabled());
    // The popup is opened and looked up again, as `settings` pointed into the game that Restart
    // destroyed.
    Get<UISystem>().ShowWindow<SettingsPopup>();
    Frames(5);
    Shown<SettingsPopup>()->SoundButton()->Press();
    EXPECT_TRUE(LocalConfig::IsSoundEnabled());
    EXPECT_FALSE(LocalConfig::IsMusicEnabled());
}

// The save a player leaves just before the end of the tutorial day: every plot but the last bought.
TEST_F(NextDay, TheBotBuysTheLastPlotTapsNextDayAndContinueAndTheFirstFarmLoads) {
    Get<LevelFlowController>().Start();
    Frames(2);
    const int plots = static_cast<int>(Plots().LandPlots().size());
    Get<IUser>().ClaimReward(RewardItem(RewardType::Money, 20000));
    BuyAllBut(1);
    const int last = Get<ILevelData>().GetLandPlotConfig(plots - 1).PurchasePrice();
    // Leaves the last plot's price plus 100: for a price of 500 the wallet keeps 600, so 100
    // remain once the bot has paid.
    Get<IUser>().SpendCurrency(CurrencyType::Money, Get<IUser>().Money().Value() - last - 100);
    const std::string reward = std::to_string(Get<LevelSettings>().CompleteCoinCount(0));
    // The game is closed before the binary starts, so that the two never run on the same data
    // directory together. What the checks need from it was copied out above.
    game.reset();

    const testing_support::CommandResult run = startup_test::Furrow(
        "--headless --seed 7 --autoplay next-day --content " + testing_support::ShippedContentDir().string() +
        " --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The order matters as well as the text: purchase, button, result window, then the new level.
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output,
        {"autoplay: next-day on level 0, " + std::to_string(plots - 1) + " of " + std::to_string(plots) +
             " plots bought; " + std::to_string(last + 100) + " money",
         "autoplay: plot " + std::to_string(plots - 1) + " bought for " + std::to_string(last) + " money at ",
         std::string("autoplay: every plot bought"), std::string("autoplay: tapped NEXT DAY"),
         "autoplay: result window shows +" + reward, std::string("autoplay: tapped continue"),
         std::string("autoplay: level 1 loaded (Level_1) at ")}));
    // Stored: level 1, with what was left of the money and the day's reward.
    Restart();
    EXPECT_EQ(Get<IProgressData>().LevelIndex(), 1);
    EXPECT_EQ(Farm(), "Level_1");
    // The 100 left after the last plot plus the reward, which shows that the binary's run stored
    // both.
    EXPECT_EQ(Get<IUser>().Money().Value(), 100 + std::stoi(reward));
}
