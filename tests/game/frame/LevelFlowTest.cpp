/*
 * Runs the level flow against a real content folder, scene manager and frame loop, with fakes for
 * the saved progress and the level data. The fixture writes settings and scene files, loads
 * LevelSettings from them, and hands the same settings, scenes and progress to the controllers it
 * makes. Loads are asynchronous, so a test starts one, ticks frames until its task completes and
 * then looks at the result. A day has to be started before it can be completed or failed, and many
 * tests record events in a journal to pin their order. Tests for GlobalData and ServiceBehaviour
 * follow, using the same engine parts.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/FrameContent.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LoadingSettings.h"
#include "game/frame/ServiceBehaviour.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Keeps the level index in memory and counts the writes, so a test can tell one raise of the index
// from two. The count includes calls made by the test itself through SetLevelIndex.
class FakeProgressData final : public IProgressData {
public:
    const engine::ReadOnlyReactiveProperty<int>& LevelIndexProperty() const override { return _index; }
    int LevelIndex() const override { return _index.Value(); }
    void SetLevelIndex(int value) override {
        ++writes;
        // A negative index is stored as 0, so SetLevelIndex(-3) leaves the property at 0.
        _index.Set(value < 0 ? 0 : value);
    }
    int writes = 0;

private:
    engine::ReactiveProperty<int> _index{0};
};

// Level data that does real work only in Reset, which counts its calls and can note them in a
// shared journal. The purchase and planting calls do nothing, and no plot counts as purchased.
class FakeLevelData final : public ILevelData {
public:
    const engine::EventStream<int>& LandPlotPurchased() const override { return _purchased; }
    std::vector<LandPlotConfig>& LandPlotConfigs() override { return _configs; }
    void SetLandPlotConfigs(std::vector<LandPlotConfig> configs) override { _configs = std::move(configs); }
    void Prepare(const std::vector<PriceData>&) override {}
    // at() throws std::out_of_range for an index outside the stored configs, instead of reading
    // past the end.
    const LandPlotConfig& GetLandPlotConfig(int index) const override { return _configs.at(index); }
    void TryPurchaseLandPlot(int, int) override {}
    bool IsLandPlotPurchased(int) const override { return false; }
    void SetPlantingState(int, SowingStateType) override {}
    void Reset() override {
        ++resets;
        if (journal)
            journal->push_back("reset");
    }
    int resets = 0;
    // Not owned, and null unless a test sets it. The journal it points to must live as long as
    // Reset may be called.
    std::vector<std::string>* journal = nullptr;

private:
    engine::Event<int> _purchased;
    std::vector<LandPlotConfig> _configs;
};

// A content folder with level settings for three levels and two looped ones, each level a scene.
struct Levels : ::testing::Test {
    // Members are destroyed in reverse order, so the order here matters: tasks and scenes hold on
    // to the loop, settings points to progress, and the folder is removed after whatever was
    // loaded from it.
    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
    engine::FrameLoop loop;
    engine::TaskScheduler tasks{loop};
    engine::SceneManager scenes{loop};
    FakeProgressData progress;
    FakeLevelData levelData;
    std::unique_ptr<engine::ContentLibrary> content;
    std::unique_ptr<LevelSettings> settings;

    Levels() {
        RegisterFrameContent(registry);
        // With 0.1 seconds a frame, the delays in the settings become frame counts: ResultDelay
        // 1.5 is about 15 frames and FailDelay 0.5 about 5.
        loop.SetFixedFrameDelta(0.1f);
        Write("settings/LevelSettings.json", R"({
          "_tutorialLevelConfig": {"SceneName": "Tutorial"},
          "_levelConfigs": [{"SceneName": "Level1"}, {"SceneName": "Level2"}, {"SceneName": "Level3"}],
          "_loopedLevelConfigs": [{"SceneName": "Looped1"}, {"SceneName": "Looped2"}],
          "_coinPresets": [{"LevelIndex": {"Min": 0, "Max": 0}, "Coin": 100},
                           {"LevelIndex": {"Min": 1, "Max": 4}, "Coin": 250},
                           {"LevelIndex": {"Min": 5, "Max": 9}, "Coin": 400}],
          "ResultDelay": 1.5, "FailDelay": 0.5
        })");
        // The pieces join into one JSON object, so for Level1 the scene file holds a single object
        // named "Level1Farm".
        for (const char* scene : {"Tutorial", "Level1", "Level2", "Level3", "Looped1", "Looped2"})
            Write(std::string("scenes/") + scene + ".json",
                  std::string(R"({"objects": [{"name": ")") + scene + R"(Farm"}]})");
        content = std::make_unique<engine::ContentLibrary>(dir.Path(), registry);
        settings = content->LoadSettings<LevelSettings>();
        // Progress is passed separately because it does not come from the settings file; without
        // it GetLevelConfig() without an index throws.
        settings->Construct(&progress);
    }

    void Write(const std::string& relative, const std::string& text) {
        auto path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // Opening the stream truncates an existing file, which lets a test replace a file the
        // constructor wrote. The temporary stream closes at the end of the statement, so the text
        // is on disk before the content is loaded.
        std::ofstream(path) << text;
    }

    // Each call gives a fresh controller over the same settings, scenes, progress and level data.
    // Making a second one therefore acts like a restart of the game with its saved level index
    // kept.
    std::unique_ptr<LevelFlowController> MakeFlow() {
        auto flow = std::make_unique<LevelFlowController>();
        flow->Construct(*settings, scenes, *content, nullptr, &progress, &levelData);
        return flow;
    }

    // Runs frames until `task` completes (at most `limit`).
    void RunUntil(const engine::Task<>& task, int limit = 200) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i)
            loop.Tick(0);
        // ASSERT_TRUE leaves only this helper, so after a timeout the calling test goes on with an
        // unfinished task. A task that ended with an error counts as completed and passes here.
        ASSERT_TRUE(task.IsCompleted());
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            loop.Tick(0);
    }
    // Gives an empty string while no scene is active, so it can be compared without a null check.
    std::string ActiveScene() const { return scenes.ActiveScene() ? scenes.ActiveScene()->Name() : ""; }
};

} // namespace

// ---------------------------------------------------------------- level settings

TEST_F(Levels, LevelIndexPicksTutorialThenListedThenLoopedLevels) {
    // Index 0 is the tutorial and 1 to 3 are the listed levels. From 4 on the looped levels
    // repeat: index 6 is two past the first looped one, and 2 % 2 = 0 gives Looped1 again.
    const std::vector<std::string> expected = {"Tutorial", "Level1",  "Level2", "Level3",
                                               "Looped1",  "Looped2", "Looped1"};
    for (int index = 0; index < static_cast<int>(expected.size()); ++index) {
        progress.SetLevelIndex(index);
        EXPECT_EQ(settings->GetLevelConfig().SceneName, expected[index]) << "level index " << index;
    }
    // An index passed in wins over the stored one, which is still 6 here. For 11 the looped
    // position is (11 - 4) % 2 = 1, so Looped2.
    EXPECT_EQ(settings->GetLevelConfig(11).SceneName, "Looped2");
}

TEST_F(Levels, CoinsForACompletedDayComeFromTheFirstMatchingPresetElseTheLast) {
    struct Case {
        int completed;
        int coins;
    };
    // Both ends of a preset's range count: 1 and 4 fall in 1..4 and give 250. Level 12 lies past
    // the last range, 5..9, and takes that last preset's 400.
    for (Case c : {Case{0, 100}, Case{1, 250}, Case{3, 250}, Case{4, 250}, Case{5, 400}, Case{12, 400}}) {
        progress.SetLevelIndex(c.completed + 1); // Complete has raised the index before the window asks
        EXPECT_EQ(settings->CompleteCoinCount(), c.coins) << "completed level " << c.completed;
    }
}

TEST(LevelSettingsLimits, NeedProgressDataAPresetAndALoopedLevelPastTheListedOnes) {
    LevelSettings empty;
    EXPECT_THROW(empty.GetLevelConfig(), std::logic_error) << "no progress data";
    // Comparing addresses shows that both indices return the same config object, so an index below
    // 0 is treated like 0. No progress data is needed when the index is given.
    EXPECT_EQ(&empty.GetLevelConfig(0), &empty.GetLevelConfig(-3)) << "the tutorial level for index 0";
    EXPECT_THROW(empty.GetLevelConfig(1), std::logic_error) << "no listed and no looped level";
    EXPECT_THROW(empty.CompleteCoinCount(0), std::logic_error);
}

TEST_F(Levels, SettingsFilesMustGiveEveryValueWithoutADefault) {
    Write("settings/LoadingSettings.json", R"({"LoadingTime": 2, "FadeCurve": "easeInOut"})");
    Write("settings/LevelSettings.json", R"({"_tutorialLevelConfig": {}, "ResultDelay": 1, "FailDelay": 1})");
    // Returns the error text, or an empty string when the load succeeds, so a missing error shows
    // up as a text mismatch. Exceptions of other types pass through and fail the test.
    auto error = [&](auto&& load) -> std::string {
        try {
            load();
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(error([&] { content->LoadSettings<LoadingSettings>(); }),
              "content/settings/LoadingSettings.json: LoadingSettings.FadeTime: is required");
    EXPECT_EQ(
        error([&] { content->LoadSettings<LevelSettings>(); }),
        "content/settings/LevelSettings.json: LevelSettings._tutorialLevelConfig.SceneName: is required");
}

// ---------------------------------------------------------------- level flow

TEST_F(Levels, LoadPlaysTheSceneOfTheLevelIndexAndKeepsTheDayState) {
    progress.SetLevelIndex(2);
    auto flow = MakeFlow();
    std::vector<std::string> journal;
    // The active scene is read at the moment of the event, which proves that the new scene is
    // already active when Loaded fires. The callback given to Load runs after the event.
    auto loaded = flow->Loaded().Subscribe([&] { journal.push_back("loaded:" + ActiveScene()); });
    engine::Task<> load = flow->Load([&] { journal.push_back("callback"); });
    EXPECT_TRUE(journal.empty()) << "the scene loads over frames";
    RunUntil(load);
    // Completion does not mean success: Result throws the error of a failed load, so calling it
    // makes such a failure visible.
    load.Result();
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded:Level2", "callback"}));
    EXPECT_FALSE(flow->IsStarted());
    EXPECT_EQ(progress.LevelIndex(), 2);

    flow->Start();
    // Loading again neither ends the day nor resets the level data; those belong to Complete and
    // Fail.
    engine::Task<> reload = flow->Load();
    RunUntil(reload);
    EXPECT_TRUE(flow->IsStarted()) << "a reload in the middle of a day keeps it started";
    EXPECT_EQ(levelData.resets, 0);
}

TEST_F(Levels, StartBeginsTheDayOnce) {
    auto flow = MakeFlow();
    int started = 0, callbacks = 0;
    auto subscription = flow->Started().Subscribe([&] { ++started; });
    testing_support::LogCapture log;
    flow->Start([&] { ++callbacks; });
    // The second Start is ignored as a whole: it raises no event, logs nothing and does not run
    // its callback.
    flow->Start([&] { ++callbacks; });
    EXPECT_TRUE(flow->IsStarted());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "day started"), 1);
}

TEST_F(Levels, CompleteEndsAStartedDayOnceAndRaisesTheLevelIndexOnce) {
    auto flow = MakeFlow();
    std::vector<std::string> journal;
    levelData.journal = &journal;
    auto finished = flow->Finished().Subscribe([&](bool win) { journal.push_back(win ? "won" : "lost"); });
    auto index =
        progress.LevelIndexProperty().Subscribe([&](int i) { journal.push_back(std::to_string(i)); });
    // Subscribing to the index property reports its current value at once, so the journal already
    // holds "0". Clearing it leaves just what the calls below cause.
    journal.clear();

    flow->Complete();
    EXPECT_TRUE(journal.empty()) << "a day that has not started cannot end";

    flow->Start();
    // The order is fixed: listeners hear of the win, the level data is reset, the callback runs,
    // and the level index goes up last. Code in the first three steps therefore still sees the old
    // index.
    flow->Complete({}, [&] { journal.push_back("callback"); });
    flow->Complete();
    EXPECT_FALSE(flow->IsStarted());
    EXPECT_EQ(journal, (std::vector<std::string>{"won", "reset", "callback", "1"}));
    EXPECT_EQ(progress.writes, 1);
    // 30 frames of 0.1 seconds are 3 seconds, twice the result delay of 1.5. An index still at 1
    // shows that the delayed part does not raise it again.
    RunFrames(30); // past the result delay
    EXPECT_EQ(progress.LevelIndex(), 1);
}

TEST_F(Levels, RestartAfterCompleteLoadsTheNextLevel) {
    auto first = MakeFlow();
    first->Start();
    first->Complete();
    // No frame has run since Complete, so the next level is loaded only because Complete raises
    // the index at once and not after the delay.
    first.reset(); // the process ends before the result window

    auto second = MakeFlow();
    engine::Task<> load = second->Load();
    RunUntil(load);
    EXPECT_EQ(ActiveScene(), "Level1");
    EXPECT_FALSE(second->IsStarted());
}

TEST_F(Levels, FailEndsTheDayAsLostWithoutChangingTheLevel) {
    auto flow = MakeFlow();
    std::vector<bool> results;
    auto finished = flow->Finished().Subscribe([&](bool win) { results.push_back(win); });
    // The day has not started, so Fail raises no event. After Start, the same call ends the day
    // with false and resets the level data once.
    flow->Fail();
    EXPECT_TRUE(results.empty());
    flow->Start();
    flow->Fail();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(levelData.resets, 1);
    EXPECT_EQ(progress.writes, 0);
    EXPECT_FALSE(flow->IsStarted());
}

TEST_F(Levels, EveryDayStateChangeLogsOneInfoLineAndIgnoredCallsLogNothing) {
    testing_support::LogCapture log;
    // Collects the Info lines that begin with "day " and then clears the log, so each call returns
    // what was logged since the one before. Comparing rfind with 0 accepts the prefix only at the
    // very start of a line.
    const auto told = [&log] {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Info && line.text.rfind("day ", 0) == 0)
                lines.push_back(line.text);
        log.Clear();
        return lines;
    };
    auto won = MakeFlow();
    won->Complete();
    EXPECT_TRUE(told().empty()) << "a day that never started does not end";
    won->Start();
    won->Start();
    won->Complete();
    won->Complete();
    EXPECT_EQ(told(), (std::vector<std::string>{"day started", "day finished: won"}));

    auto lost = MakeFlow();
    lost->Start();
    lost->Fail();
    lost->Fail();
    EXPECT_EQ(told(), (std::vector<std::string>{"day started", "day finished: lost"}));
    RunFrames(30); // past both delays: the windows that follow are no new state
    EXPECT_TRUE(told().empty());
}

TEST_F(Levels, ALevelSceneThatFailsToLoadFailsTheLoadWithTheContentError) {
    // The level index is 0, so Load picks the tutorial scene, replaced here by one with a
    // component type nobody registered.
    Write("scenes/Tutorial.json", R"({"objects": [{"name": "Farm", "components": {"Nope": {}}}]})");
    auto flow = MakeFlow();
    bool loaded = false;
    auto subscription = flow->Loaded().Subscribe([&] { loaded = true; });
    engine::Task<> load = flow->Load();
    RunUntil(load);
    try {
        load.Result();
        // FAIL returns from the test without throwing, so the catch below sees only what Result
        // throws.
        FAIL() << "the load should fail";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "content/scenes/Tutorial.json: /Farm: unknown component type \"Nope\"");
    }
    EXPECT_FALSE(loaded);
    // The library keeps the same text as the exception, so the cause can still be read after the
    // task's error was handled.
    EXPECT_EQ(content->FailedLoad(), "content/scenes/Tutorial.json: /Farm: unknown component type \"Nope\"");
}

// ---------------------------------------------------------------- global data

// This binary does not link the fields: a bare component of the field's name stands in for it.
namespace furrow {
class PlantingField : public engine::Component {};
} // namespace furrow

TEST(GlobalData, CurrentFieldFollowsEnterAndLeaveAndReadsNoneOnceItsLevelIsGone) {
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    engine::Scene& level = scenes.CreateScene("Level");
    auto& a = level.CreateObject("A").AddComponent<furrow::PlantingField>();
    auto& b = level.CreateObject("B").AddComponent<furrow::PlantingField>();

    GlobalData data;
    std::vector<const furrow::PlantingField*> seen;
    auto subscription = data.PlantingField().Subscribe(
        [&](const engine::Handle<furrow::PlantingField>& field) { seen.push_back(field.Get()); });
    // Setting the same field twice reports it once. The expected list also starts with nullptr,
    // because subscribing delivers the current value, and at that point no field is set.
    data.SetPlantingField(WeakRef(&a));
    data.SetPlantingField(WeakRef(&a));
    data.SetPlantingField(WeakRef(&b));
    data.SetPlantingField({});
    EXPECT_EQ(seen, (std::vector<const furrow::PlantingField*>{nullptr, &a, &b, nullptr}));

    // Field b is set again so that unloading the level has a live reference to cut. The property
    // is not reset by hand; its handle simply reads as null afterwards.
    data.SetPlantingField(WeakRef(&b));
    scenes.UnloadScene(level);
    EXPECT_EQ(data.PlantingField().Value().Get(), nullptr) << "a field of an unloaded level reads as none";
    EXPECT_FLOAT_EQ(data.EnterNormalizedProgress().Value(), 0.0f);
}

// ---------------------------------------------------------------- service behaviour

namespace {
// Counted for the whole process and not set back, so the exact values checked below rely on a
// single test creating TestManager.
int g_inits = 0, g_deinits = 0;
// Has no template file in the content folder, so GetManager must throw for it.
class FakeManagerWithoutTemplate : public ServiceBehaviour<FakeManagerWithoutTemplate> {};
class TestManager : public ServiceBehaviour<TestManager> {
public:
    // The default 0 differs from the 8 in the template, so reading 8 proves that the value came
    // from the file.
    int _capacity = 0;
    static void Describe(engine::ComponentFields<TestManager>& fields) {
        fields.Field("_capacity", &TestManager::_capacity);
    }

protected:
    void Init() override {
        // The base step runs first, and an override that skips it would lose what ServiceBehaviour
        // does there. DeInit follows the same pattern.
        ServiceBehaviour::Init();
        ++g_inits;
    }
    void DeInit() override {
        ServiceBehaviour::DeInit();
        ++g_deinits;
    }
};
} // namespace

TEST_F(Levels, ManagersComeFromTheirTemplateAndInitOnActivationDeInitOnDestruction) {
    // The type must be registered before its template is read, since a component name the registry
    // does not know makes a load fail.
    registry.Register<TestManager>();
    Write("templates/ServiceManagers/TestManager.json",
          R"({"components": {"TestManager": {"_capacity": 8}}})");
    EXPECT_EQ(ServiceBehaviour<TestManager>::TemplatePath(), "ServiceManagers/TestManager");
    const engine::ObjectTemplate& manager = ServiceBehaviour<TestManager>::GetManager(*content);
    EXPECT_EQ(g_inits, 0) << "GetManager gives the template, not an instance";
    engine::SceneObject& object =
        manager.Instantiate(scenes, &scenes.PersistentScene().CreateObject("Project"));
    EXPECT_EQ(g_inits, 1);
    EXPECT_EQ(object.GetComponent<TestManager>()->_capacity, 8);
    scenes.Destroy(object);
    // The end-of-frame step is run by hand, as no loop is ticking here, before the DeInit count is
    // checked.
    scenes.RunEndOfFrame();
    EXPECT_EQ(g_deinits, 1);

    EXPECT_THROW(ServiceBehaviour<FakeManagerWithoutTemplate>::GetManager(*content), engine::ContentError);
}
