// Neighbouring fields whose trigger boxes overlap: a worker whose way into its own field ends where the
// neighbour's box overlaps it (entered last) still counts as on its own field and starts cultivating. Booted
// through the real game on a copy of the shipped content whose first level is a farm of two such fields.
#include "engine/json/Json.h"
#include "game/buildings/Staff.h"
#include "game/frame/startup/Game.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using engine::Json;

namespace {

namespace fs = std::filesystem;

Json NeighbourPlot(const std::string& name, float x) {
    return {
        {"template", "Farm/Plot"},
        {"name", name},
        {"position", {x, 0, 2}},
        {"components",
         {{"LandPlot",
           {{"UnlockConfig",
             {{"PriceData", {{"_currencyType", "Money"}, {"_count", 0}}},
              {"UnlockConditions", Json::array()}}},
            {"_hasPlantingField", true},
            {"_plantingField", "Field"}}}}},
        {"children",
         Json::array({{{"template", "Fields/WheatField"}, {"name", "Field"}, {"position", {0, 0.25, 0}}}})}};
}

// Wheat fields 9.6 wide, 7 apart: their boxes share a strip 2.6 wide, and the east field's path starts in
// it. The east field's worker comes from the east: into its own box first, then into the neighbour's.
Json TwoNeighbourFieldsLevel() {
    Json objects = Json::array();
    objects.push_back({{"template", "Farm/Sun"}});
    objects.push_back({{"template", "Farm/Farm"}});
    objects.push_back({{"template", "Player"}, {"name", "Player"}, {"position", {0, 0, 9}}});
    objects.push_back({{"name", "Fields"},
                       {"children", Json::array({NeighbourPlot("West", -4), NeighbourPlot("East", 3)})}});
    objects.push_back({{"name", "StaffPoints"},
                       {"children", Json::array({{{"name", "Idle"}, {"position", {10, 0, 2}}},
                                                 {{"name", "Delivery"}, {"position", {-8, 0, 16.8}}},
                                                 {{"name", "BarnIdle"}, {"position", {-4.2, 0, 18}}}})}});
    objects.push_back({{"template", "Staff"},
                       {"name", "Worker"},
                       {"position", {10, 0, 2}},
                       {"components",
                        {{"Staff",
                          {{"_targetPlantingField", "/Fields/East/Field"},
                           {"_barn", "/Farm/FarmBase/Barn"},
                           {"_plantingFieldIdlePoint", "/StaffPoints/Idle"},
                           {"_deliveryPoint", "/StaffPoints/Delivery"},
                           {"_barnIdlePoint", "/StaffPoints/BarnIdle"}}}}}});
    objects.push_back({{"name", "LevelContext"},
                       {"components",
                        {{"LevelSceneInstaller", {{"_player", "/Player"}}},
                         {"LandPlotController", {{"_landPlots", {"/Fields/West", "/Fields/East"}}}}}}});
    return {{"objects", objects}};
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(StaffOnNeighbourFields, AWorkerWhoseWayEndsInTheNeighboursOverlappingBoxStillCultivatesItsOwnField) {
    testing_support::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(testing_support::ShippedContentDir(), content, fs::copy_options::recursive);
    std::ofstream(content / "scenes/Level_Neighbours.json") << engine::DumpJson(TwoNeighbourFieldsLevel());
    Json levels = engine::ParseJson(ReadAll(content / "settings/LevelSettings.json"));
    levels["_tutorialLevelConfig"]["SceneName"] = "Level_Neighbours";
    std::ofstream(content / "settings/LevelSettings.json") << engine::DumpJson(levels);

    furrow::GameOptions options;
    options.contentDir = content;
    options.dataDir = dir.Path() / "data";
    fs::create_directories(options.dataDir);
    furrow::Game game(options);
    game.Loop().SetFixedFrameDelta(0.05f);
    game.Boot();
    furrow::Staff* worker = nullptr;
    std::string state;
    for (float t = 0; t < 40 && state != "Cultivate" && game.FatalError().empty(); t += 0.05f) {
        game.Loop().Tick(0);
        engine::Scene* scene = game.Scenes().ActiveScene();
        if (!worker && scene && scene->Name() == "Level_Neighbours")
            worker = scene->FindComponent<furrow::Staff>();
        state = worker ? worker->StateName() : "";
    }
    ASSERT_TRUE(game.FatalError().empty()) << game.FatalError();
    ASSERT_NE(worker, nullptr);
    const engine::Vec3 at = worker->GetTransform().Position();
    EXPECT_EQ(state, "Cultivate") << "at (" << at.x << ", " << at.z
                                  << "), in its own box and the neighbour's";
}
