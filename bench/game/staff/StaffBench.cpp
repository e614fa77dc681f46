// Staff workers at scale: a stress farm of fifty fields south of the shipped farm, each with its own
// worker, booted headless through the real game; the game step while every worker cultivates its field
// (navigation, physics, tiles and the workers' states included). And the navmesh bake of the tutorial
// farm and of the stress farm from the ground and obstacle boxes their scenes author.
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "game/buildings/Staff.h"
#include "game/frame/IProgressData.h"
#include "game/frame/startup/Game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Json;

namespace {

// The grid size is also the expected worker count: FiftyWorkersStep compares against kColumns *
// kRows. A larger grid needs a larger StressGround in StressScene, whose size is written out by
// hand.
constexpr int kColumns = 10;
constexpr int kRows = 5;

// The environment variable wins over the directory compiled in, so the same binary can run against
// another content tree.
fs::path Content() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

// A file that can't be opened gives empty text here rather than an error, so the caller's parse is
// the first place to notice it.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped farm with its south fence moved away and fifty wheat fields on new ground beyond it, laid
// out as the shipped farms lay theirs: the fields' boxes apart, each worker waiting in the lane south of
// its field.
constexpr float kFieldSpacingX = 10.5f; // the wheat field's box is 9.6 wide
// With boxes 6.6 deep, a spacing of 8 leaves a lane of 1.4 between rows. The idle points sit half
// a spacing from the field centres, in the middle of that lane and 0.7 from either box.
constexpr float kFieldSpacingZ = 8.0f;  // and 6.6 deep

// Paths tie the scene together: plots go under "Stress", and workers and the plot controller refer
// to them as "/Stress/PlotN". Renaming an object here means changing each string that points at
// it.
Json StressScene() {
    Json objects = Json::array();
    objects.push_back({{"template", "Farm/Sun"}});
    // The fence goes to z = -200 because the last row's boxes reach about z = -65.3, and the fence
    // must not stand between the farm and the new fields.
    objects.push_back(
        {{"template", "Farm/Farm"}, {"overrides", {{"Bounds/South", {{"position", {0, 0, -200}}}}}}});
    // The slab spans x from -55 to 55 and z from -68 to -22, with its top at y = 0. The outermost
    // fields reach x = 52.05 and z = -65.3, so the whole grid and its lanes lie on it.
    objects.push_back(
        {{"name", "StressGround"},
         {"components", {{"NavMeshGround", {{"center", {0, -0.2, -45}}, {"size", {110, 0.4, 46}}}}}}});
    objects.push_back({{"template", "Player"}, {"name", "Player"}, {"position", {0, 0, 9}}});
    objects.push_back({{"name", "StaffPoints"},
                       {"children", Json::array({{{"name", "Delivery"}, {"position", {-8, 0, 16.8}}},
                                                 {{"name", "BarnIdle"}, {"position", {-4.2, 0, 18}}}})}});
    Json plots = Json::array();
    Json fields = Json::array();
    for (int i = 0; i < kColumns * kRows; ++i) {
        // Columns are centred on x = 0: column 0 gives 10.5 * (0 - 4.5) = -47.25 and column 9
        // gives 47.25.
        const float x = kFieldSpacingX * (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f);
        // The integer division picks the row before the cast. Plots 0 to 9 lie at z = -30, and
        // plot 49 is in row 4 at -30 - 32 = -62.
        const float z = -30.0f - kFieldSpacingZ * static_cast<float>(i / kColumns);
        const std::string plot = "Plot" + std::to_string(i);
        // Each plot costs 0 and has no unlock conditions. "_plantingField" names the plot's own
        // child, whereas the worker below reaches the same field by its full path.
        plots.push_back({{"template", "Farm/Plot"},
                         {"name", plot},
                         {"position", {x, 0, z}},
                         {"components",
                          {{"LandPlot",
                            {{"UnlockConfig",
                              {{"PriceData", {{"_currencyType", "Money"}, {"_count", 0}}},
                               {"UnlockConditions", Json::array()}}},
                             {"_hasPlantingField", true},
                             {"_plantingField", "Field"}}}}},
                         {"children", Json::array({{{"template", "Fields/WheatField"},
                                                    {"name", "Field"},
                                                    {"position", {0, 0.25, 0}}}})}});
        fields.push_back("/Stress/" + plot);
        const std::string idle = "Idle" + std::to_string(i);
        const float laneZ = z + kFieldSpacingZ * 0.5f;
        // The idle point and its worker share one position, so a worker starts where it would
        // wait. For plot 0 that is x = -44.25, z = -26.
        objects.push_back({{"name", idle}, {"position", {x + 3, 0, laneZ}}});
        objects.push_back({{"template", "Staff"},
                           {"name", "Worker" + std::to_string(i)},
                           {"position", {x + 3, 0, laneZ}},
                           {"components",
                            {{"Staff",
                              {{"_targetPlantingField", "/Stress/" + plot + "/Field"},
                               {"_barn", "/Farm/FarmBase/Barn"},
                               {"_plantingFieldIdlePoint", "/" + idle},
                               {"_deliveryPoint", "/StaffPoints/Delivery"},
                               {"_barnIdlePoint", "/StaffPoints/BarnIdle"}}}}}});
    }
    // The plots are attached only now, once the loop has filled the list. The name "Stress" is the
    // root of the paths collected in fields.
    objects.push_back({{"name", "Stress"}, {"children", plots}});
    objects.push_back({{"name", "LevelContext"},
                       {"components",
                        {{"LevelSceneInstaller", {{"_player", "/Player"}}},
                         {"LandPlotController", {{"_landPlots", fields}}}}}});
    return {{"objects", objects}};
}

// A copy of the shipped content whose first level is `scene` (written into it when given).
struct ContentCopy {
    // The scene name is used both for the file and for the level settings, so the two agree.
    // Without a scene, the name must be one the copied content already has. Everything happens in
    // a fresh temporary folder, so the shipped content is never written to.
    explicit ContentCopy(const std::string& firstScene, const Json* scene = nullptr) {
        char pattern[] = "/tmp/furrow-staff-bench-XXXXXX";
        root = mkdtemp(pattern);
        fs::copy(Content(), root / "content", fs::copy_options::recursive);
        if (scene)
            std::ofstream(root / "content/scenes" / (firstScene + ".json")) << engine::DumpJson(*scene);
        // The settings are read and parsed in full before the stream below opens the same file,
        // which truncates it. That stream is a temporary, so the file is flushed and closed by the
        // end of its statement, before a game can read it.
        Json levels = engine::ParseJson(ReadText(root / "content/settings/LevelSettings.json"));
        levels["_tutorialLevelConfig"]["SceneName"] = firstScene;
        std::ofstream(root / "content/settings/LevelSettings.json") << engine::DumpJson(levels);
        fs::create_directories(root / "data");
    }
    // This removes the content and the saved data together, so a ContentCopy must outlive the
    // BootedGame that runs on it. The benchmarks ensure that by declaring the copy first.
    ~ContentCopy() { fs::remove_all(root); }
    fs::path root;
};

struct BootedGame {
    // After booting, the game is ticked until workers appear, for at most 600 frames or ten
    // simulated seconds. Running out of frames is not reported here, so a caller that needs
    // workers has to check for them.
    explicit BootedGame(const ContentCopy& copy) {
        engine::SetMinLogLevel(engine::LogLevel::Error);
        furrow::GameOptions options;
        options.contentDir = copy.root / "content";
        options.dataDir = copy.root / "data";
        game = std::make_unique<furrow::Game>(options);
        // A fixed step makes 60 ticks one simulated second however fast the machine runs, which
        // gives the frame limits in this benchmark their meaning.
        game->Loop().SetFixedFrameDelta(1.0f / 60.0f);
        game->Boot();
        game->Container().Resolve<furrow::IProgressData>().SetLevelIndex(0);
        for (int frame = 0; frame < 600 && Workers().empty(); ++frame)
            game->Loop().Tick(0);
    }
    std::vector<furrow::Staff*> Workers() const {
        engine::Scene* scene = game->Scenes().ActiveScene();
        // Before the level is active there may be no scene, or only "Startup". Both count as
        // having no workers, which keeps the constructor's loop ticking.
        return scene && scene->Name() != "Startup" ? scene->FindComponents<furrow::Staff>()
                                                   : std::vector<furrow::Staff*>{};
    }
    int Cultivating() const { return CultivatingOf(Workers()); }
    // Taking the list as an argument lets the measured loop count without searching the scene on
    // each step. The state name is compared as text, so renaming the state would make the count 0.
    static int CultivatingOf(const std::vector<furrow::Staff*>& workers) {
        int count = 0;
        for (const furrow::Staff* worker : workers)
            count += std::string(worker->StateName()) == "Cultivate";
        return count;
    }
    std::unique_ptr<furrow::Game> game;
};

// The warm-up allows 3600 ticks, one simulated minute, for all fifty workers to start cultivating.
// A fatal error is checked before the head count, so a broken game reports its own message and not
// merely too few workers.
void FiftyWorkersStep(benchmark::State& state) {
    const Json scene = StressScene();
    ContentCopy copy("Level_Stress", &scene);
    BootedGame booted(copy);
    const int workers = kColumns * kRows;
    for (int frame = 0; frame < 60 * 60 && booted.Cultivating() < workers; ++frame)
        booted.game->Loop().Tick(0);
    if (!booted.game->FatalError().empty()) {
        state.SkipWithError(booted.game->FatalError().c_str());
        return;
    }
    // A figure of idle workers would flatter the step: measure only with every one of them cultivating.
    if (booted.Cultivating() != workers) {
        state.SkipWithError(("only " + std::to_string(booted.Cultivating()) + " of " +
                             std::to_string(workers) + " workers cultivate after a minute")
                                .c_str());
        return;
    }
    // The list is fetched once, outside the timing. The count inside the loop is timed along with
    // the tick, so it should stay cheap.
    const std::vector<furrow::Staff*> staff = booted.Workers();
    int least = workers;
    for (auto _ : state) {
        booted.game->Loop().Tick(0);
        // Keeping the minimum catches a worker that leaves its field for a single step and comes
        // back, which a count at the end would miss.
        least = std::min(least, BootedGame::CultivatingOf(staff));
    }
    state.counters["workers"] = static_cast<double>(booted.Workers().size());
    state.counters["cultivating"] = least; // the fewest at any measured step
    if (least != workers)
        state.SkipWithError("workers left their fields while the step was measured");
}
// The fixed 600 iterations always measure ten simulated seconds, whatever the speed of the
// machine.
BENCHMARK(FiftyWorkersStep)->Unit(benchmark::kMillisecond)->Iterations(600);

// The ground and obstacle boxes of the loaded level, as the navigation system bakes them.
engine::NavMeshSource SourceOf(const BootedGame& booted) {
    engine::NavMeshSource source;
    for (const engine::NavMeshBox* box :
         booted.game->Scenes().ActiveScene()->FindComponents<engine::NavMeshBox>())
        (box->IsObstacle() ? source.obstacles : source.ground).push_back(box->WorldBox());
    return source;
}

// The boxes are collected once, outside the timing, so the figure covers the bake and not the
// scene search. Each iteration starts from a new mesh, and destroying that mesh is timed too.
void Bake(benchmark::State& state, const BootedGame& booted) {
    const engine::NavMeshSource source = SourceOf(booted);
    int tiles = 0;
    for (auto _ : state) {
        engine::NavMesh mesh;
        tiles = mesh.Bake(source);
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = tiles;
    state.counters["obstacles"] = static_cast<double>(source.obstacles.size());
}

void NavBakeTutorialFarm(benchmark::State& state) {
    ContentCopy copy("Level_Tutorial");
    // The temporary game lives until Bake returns and is destroyed before copy removes its folder.
    Bake(state, BootedGame(copy));
}
// With no fixed iteration count, Google Benchmark may call the function several times while it
// looks for one. Each call copies the content and boots a game again, outside the measured loop.
BENCHMARK(NavBakeTutorialFarm)->Unit(benchmark::kMillisecond);

void NavBakeStressFarm(benchmark::State& state) {
    const Json scene = StressScene();
    ContentCopy copy("Level_Stress", &scene);
    Bake(state, BootedGame(copy));
}
BENCHMARK(NavBakeStressFarm)->Unit(benchmark::kMillisecond);

} // namespace
