// Every level LevelSettings can choose, loaded headless the way a saved level index chooses it: a farm
// with one player and one level installer, its plots prepared in order, the first field bought and shown,
// the camera's anchors in place, and the field-cycle bot able to play it from a save past the tutorial.
#include "engine/content/ContentLibrary.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/frame/HarvestType.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/GameContent.h"
#include "game/frame/startup/LevelSceneInstaller.h"
#include "game/machines/PlayerController.h"
#include "game/ui/CameraRigSettings.h"
#include "tests/game/frame/startup/FurrowBinary.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Level indices in play order up to the first scene that comes round again: the tutorial, every level,
// one round of the looped ones.
std::vector<std::pair<int, std::string>> LevelsInPlayOrder() {
    engine::ComponentRegistry registry;
    RegisterGameContent(registry);
    engine::ContentLibrary content(testing_support::ShippedContentDir(), registry);
    auto settings = content.LoadSettings<LevelSettings>();
    std::vector<std::pair<int, std::string>> levels;
    for (int index = 0; index < 100; ++index) {
        const std::string& scene = settings->GetLevelConfig(index).SceneName;
        if (std::any_of(levels.begin(), levels.end(),
                        [&](const auto& level) { return level.second == scene; }))
            break;
        levels.emplace_back(index, scene);
    }
    return levels;
}

GameOptions OptionsFor(const testing_support::TempDir& data) {
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    return options;
}

// Boots on a fresh save whose level index is `levelIndex` and runs until the loading screen has handed
// over to that level.
void BootAtLevel(Game& game, int levelIndex) {
    game.Loop().SetFixedFrameDelta(0.1f);
    game.Boot();
    game.Container().Resolve<IProgressData>().SetLevelIndex(levelIndex);
    for (int frame = 0; frame < 300; ++frame) {
        game.Loop().Tick(0);
        if (!game.FatalError().empty())
            return;
    }
}

PlantingField* FieldOnPlot(const std::vector<PlantingField*>& fields, int plot) {
    for (PlantingField* field : fields)
        if (field->Index == plot)
            return field;
    return nullptr;
}

} // namespace

using startup_test::Furrow;

TEST(LevelScenes, EveryLevelIsAFarmWithAPlayerAndItsFirstFieldPreparedAndShown) {
    const auto levels = LevelsInPlayOrder();
    ASSERT_GE(levels.size(), 4u) << "a tutorial and further levels";
    int lastCheapestPrice = 0;
    std::set<std::string> crops;
    for (const auto& [index, sceneName] : levels) {
        SCOPED_TRACE("level " + std::to_string(index) + ", " + sceneName);
        testing_support::TempDir data;
        Game game(OptionsFor(data));
        BootAtLevel(game, index);
        ASSERT_EQ(game.FatalError(), "");
        engine::Scene* scene = game.Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->Name(), sceneName) << "the saved level index chose the scene";

        EXPECT_EQ(scene->FindComponents<LevelSceneInstaller>(true).size(), 1u);
        const std::vector<PlayerController*> players = scene->FindComponents<PlayerController>(true);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(game.Container().Resolve<GlobalData>().PlayerController().Value().Get(), players[0])
            << "the level's player registered itself";

        // The farm base the camera's shots frame is on every farm, under the same names.
        const auto rig = game.Content().LoadSettings<CameraRigSettings>();
        for (const CameraShotConfig& shot : rig->Shots) {
            if (!shot.Anchor.empty()) {
                EXPECT_NE(scene->Find(shot.Anchor), nullptr) << shot.State << " shot: " << shot.Anchor;
            }
        }

        // The installer numbers every field by its plot, once each, and keeps one plot record per field.
        const std::vector<PlantingField*> fields = scene->FindComponents<PlantingField>(true);
        ASSERT_GE(fields.size(), 2u);
        auto& levelData = game.Container().Resolve<ILevelData>();
        ASSERT_EQ(levelData.LandPlotConfigs().size(), fields.size());
        for (int plot = 0; plot < static_cast<int>(fields.size()); ++plot)
            ASSERT_NE(FieldOnPlot(fields, plot), nullptr) << "no field prepared for plot " << plot;

        PlantingField* first = FieldOnPlot(fields, 0);
        if (index == 0) {
            // The tutorial's first step is buying the first field: it is on sale, for a price.
            EXPECT_FALSE(levelData.IsLandPlotPurchased(0));
            EXPECT_GT(levelData.GetLandPlotConfig(0).PurchasePrice(), 0);
            EXPECT_FALSE(first->Object().ActiveInHierarchy()) << first->Object().Path();
        } else {
            EXPECT_TRUE(levelData.IsLandPlotPurchased(0)) << "the first plot is free";
            EXPECT_TRUE(first->Object().ActiveInHierarchy()) << first->Object().Path();
        }
        EXPECT_FALSE(first->SowingTiles.empty());
        EXPECT_NE(first->CurrentState().Value(), nullptr) << "the first field has a stage to play";

        int shown = 0;
        int cheapestPrice = INT_MAX;
        for (PlantingField* field : fields) {
            const bool bought = levelData.IsLandPlotPurchased(field->Index);
            EXPECT_EQ(field->Object().ActiveSelf(), bought) << field->Object().Path();
            if (bought && field->Object().ActiveInHierarchy())
                ++shown;
            if (!bought)
                cheapestPrice =
                    std::min(cheapestPrice, levelData.GetLandPlotConfig(field->Index).PurchasePrice());
            crops.insert(EnumTraits<HarvestType>::ToName(field->HarvestType));
        }
        if (index > 0) {
            // Past the tutorial the player knows the loop: two fields to play from the start, and land
            // that costs more than on the level before.
            EXPECT_GE(shown, 2);
            ASSERT_NE(cheapestPrice, INT_MAX) << "a level with nothing left to buy";
            EXPECT_GT(cheapestPrice, lastCheapestPrice);
        }
        lastCheapestPrice = cheapestPrice == INT_MAX ? lastCheapestPrice : cheapestPrice;
    }
    EXPECT_EQ(crops, (std::set<std::string>{"Corn", "Sunflower", "Tomato", "Wheat"}))
        << "every crop is grown";
}

TEST(LevelScenes, TheBotPlaysTheFirstFieldOfTheLevelASavePastTheTutorialChooses) {
    const auto levels = LevelsInPlayOrder();
    ASSERT_GE(levels.size(), 2u);
    testing_support::TempDir data;
    std::string crop;
    {
        // The save a finished tutorial day leaves: the next level index, written the moment it changes.
        Game game(OptionsFor(data));
        BootAtLevel(game, levels[1].first);
        ASSERT_EQ(game.FatalError(), "");
        ASSERT_EQ(game.Scenes().ActiveScene()->Name(), levels[1].second);
        PlantingField* first =
            FieldOnPlot(game.Scenes().ActiveScene()->FindComponents<PlantingField>(true), 0);
        ASSERT_NE(first, nullptr);
        crop = EnumTraits<HarvestType>::ToName(first->HarvestType);
    }
    const testing_support::CommandResult run =
        Furrow("--headless --seed 7 --autoplay field-cycle --content " +
               testing_support::ShippedContentDir().string() + " --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: field-cycle on the " + crop + " field, 20 tiles, in Planting",
                     std::string("autoplay: stage Harvesting after"), " " + crop + " in the store"}));
}

TEST(LevelScenes, CompletingTheTutorialDayLoadsTheNextFarmWithItsOwnPlots) {
    const auto levels = LevelsInPlayOrder();
    ASSERT_GE(levels.size(), 2u);
    testing_support::TempDir data;
    Game game(OptionsFor(data));
    BootAtLevel(game, 0);
    ASSERT_EQ(game.FatalError(), "");
    ASSERT_EQ(game.Scenes().ActiveScene()->Name(), levels[0].second);
    auto& flow = game.Container().Resolve<LevelFlowController>();
    auto& levelData = game.Container().Resolve<ILevelData>();
    const size_t tutorialPlots = levelData.LandPlotConfigs().size();

    // What the result window's continue does once the day is won.
    flow.Start();
    flow.Complete();
    flow.Load().Forget();
    for (int frame = 0; frame < 100; ++frame)
        game.Loop().Tick(0);
    ASSERT_EQ(game.FatalError(), "");
    engine::Scene* scene = game.Scenes().ActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), levels[1].second);
    EXPECT_EQ(game.Container().Resolve<IProgressData>().LevelIndex(), levels[1].first);

    // The tutorial's plots were forgotten: the records are the new farm's, its free plots bought.
    const std::vector<PlantingField*> fields = scene->FindComponents<PlantingField>(true);
    ASSERT_EQ(levelData.LandPlotConfigs().size(), fields.size());
    EXPECT_GT(tutorialPlots, 0u);
    for (PlantingField* field : fields) {
        ASSERT_GE(field->Index, 0);
        const bool free = levelData.GetLandPlotConfig(field->Index).PurchasePrice() == 0;
        EXPECT_EQ(levelData.IsLandPlotPurchased(field->Index), free) << field->Object().Path();
        EXPECT_EQ(field->Object().ActiveInHierarchy(), free) << field->Object().Path();
    }
    EXPECT_EQ(game.Container().Resolve<GlobalData>().PlayerController().Value().Get(),
              scene->FindComponent<PlayerController>(true))
        << "the new level's player replaced the tutorial's";
}
