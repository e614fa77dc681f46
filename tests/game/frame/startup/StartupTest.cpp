/*
 * Checks the way from process start to a playable level. One half builds a loading screen by hand
 * over a small temporary content folder, ticks it frame by frame into a list of snapshots, and
 * then searches that list for the moments when the bar filled, the level became active and the
 * layers faded. The other half boots the real game on the shipped content with a temporary data
 * folder and looks at scenes, managers, windows, saved files and log lines. Time comes from a
 * fixed frame delta, set before the first tick, so frame counts translate directly into game
 * seconds. Many of the objects watched are destroyed during a tick, so they are held through weak
 * handles and checked before use.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/di/Container.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/frame/GlobalData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LoadingSettings.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/GameContent.h"
#include "game/frame/startup/ProjectContextInstaller.h"
#include "game/frame/startup/StartupManager.h"
#include "game/services/IHapticService.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/ui/InGameUISystem.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/UISystem.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/UIWorldProgressBar.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MainWindow.h"
#include "game/ui/hud/UICurrencyBar.h"
#include "game/ui/hud/UIWorldConverterBar.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace furrow;

namespace {

// Keeps the level index in memory, so the loading screen tests need neither a database nor a saved
// profile. It starts at 0, and the level settings and the flow are both given this same instance.
class FakeProgressData final : public IProgressData {
public:
    const engine::ReadOnlyReactiveProperty<int>& LevelIndexProperty() const override { return _index; }
    int LevelIndex() const override { return _index.Value(); }
    void SetLevelIndex(int value) override { _index.Set(value); }

private:
    engine::ReactiveProperty<int> _index{0};
};

// What one frame of the loading screen showed.
struct Shot {
    // Loop time read after the tick, so it is the end of the frame the snapshot describes.
    double time;
    float fill;
    float alpha[3];
    bool levelActive;
    // False in at most the last snapshot, because recording stops once the screen is gone. In that
    // snapshot the fill and alphas are placeholder zeros, which is why conditions on alpha test
    // this flag first.
    bool screenAlive;
};

// A loading screen made by hand (bar and three layers) over a small content folder, run frame by frame.
struct LoadingScreen : ::testing::Test {
    testing_support::TempDir dir;
    engine::ComponentRegistry registry;
    // Declared before the scheduler and the scene manager, which take the loop in their
    // initialisers: members are built in declaration order and destroyed in reverse, so the loop
    // outlives both.
    engine::FrameLoop loop;
    engine::TaskScheduler tasks{loop};
    engine::SceneManager scenes{loop};
    std::unique_ptr<engine::ContentLibrary> content;
    engine::Container container;
    FakeProgressData progress;
    std::unique_ptr<LoadingSettings> loading;
    std::unique_ptr<LevelSettings> levels;
    LevelFlowController flow;
    // Empties itself when the loading screen is destroyed. The raw bar and layer pointers below
    // point into that object's children, so they may be followed only while this handle still
    // holds.
    engine::Handle<engine::SceneObject> screen;
    engine::UiImage* bar = nullptr;
    engine::CanvasGroup* layers[3] = {};

    // Call once per test, before Run. The loading time sets how long the bar takes in seconds,
    // while the number of level objects sets how long the load itself takes, so a test can make
    // either one the slower.
    void Make(float loadingTime, int levelObjects) {
        // The registry must know the game's types before the library loads settings through it and
        // before fields are set by name further down.
        RegisterGameContent(registry);
        Write("settings/LoadingSettings.json", R"({"LoadingTime": )" + std::to_string(loadingTime) +
                                                   R"(, "FadeTime": 0.5, "FadeCurve": "linear"})");
        Write("settings/LevelSettings.json",
              R"({"_tutorialLevelConfig": {"SceneName": "Level"}, "ResultDelay": 1, "FailDelay": 1})");
        Write("scenes/UICommon.json", R"({"objects": [{"name": "Common"}]})");
        std::string objects;
        // The comma goes before every object but the first, so two objects give Object0,Object1
        // and none gives an empty but valid array.
        for (int i = 0; i < levelObjects; ++i)
            objects += std::string(i ? "," : "") + R"({"name": "Object)" + std::to_string(i) + R"("})";
        Write("scenes/Level.json", R"({"objects": [)" + objects + "]}");
        content = std::make_unique<engine::ContentLibrary>(dir.Path(), registry);
        // The fixture owns the loaded settings and the container is handed references, so both
        // settings objects have to stay in these members for the whole test.
        loading = content->LoadSettings<LoadingSettings>();
        levels = content->LoadSettings<LevelSettings>();
        levels->Construct(&progress);
        flow.Construct(*levels, scenes, *content, nullptr, &progress, nullptr);
        container.BindInstance(*loading);
        container.BindInstance(flow);
        container.BindInstance(scenes);
        container.BindInstance(*content);
        // A tenth of a second per tick whatever the real clock does: a loading time of 1 second is
        // ten frames, and the bar should grow by 0.1 in each.
        loop.SetFixedFrameDelta(0.1f);
        // Stretches the load over frames so that its length follows the object count. With 30
        // objects it outlasts a loading time of 0.3 seconds, about three frames; with one object
        // it ends well within a second.
        scenes.SetLoadStepsPerFrame(1);

        engine::Scene& startup = scenes.CreateScene("Startup");
        engine::SceneObject& root = startup.CreateObject("LoadingScreen");
        bar = &root.CreateChild("Bar").AddComponent<engine::UiImage>();
        for (int i = 0; i < 3; ++i)
            layers[i] = &root.CreateChild("Layer" + std::to_string(i)).AddComponent<engine::CanvasGroup>();
        // The container already holds the settings, flow, scenes and content at this point, so
        // what the manager depends on can be found when it joins the scene.
        scenes.SetResolver(&container);
        auto& manager = root.AddComponent<StartupManager>();
        // Private fields are filled by name from JSON, with the children given by their object
        // names. This has to happen before the first tick, when the manager starts working with
        // them.
        registry.SetField(manager, "_loadingProgress", engine::Json("Bar"));
        // The array order is the order of fading, which the layer test relies on when it expects
        // Layer0 to go first and Layer2 last.
        registry.SetField(manager, "_fadeGroups", engine::Json::array({"Layer0", "Layer1", "Layer2"}));
        screen = root.Weak();
    }

    void Write(const std::string& relative, const std::string& text) {
        auto path = dir.Path() / relative;
        // The temporary folder starts without its settings and scenes subfolders, and an output
        // stream does not create missing folders.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the library reads it.
        std::ofstream(path) << text;
    }

    // Ticks until the screen is gone or the frame limit is reached, and records one snapshot after
    // each tick. The limit keeps a screen that never goes away from hanging the test; callers then
    // notice because the handle still holds.
    std::vector<Shot> Run(int maxFrames) {
        std::vector<Shot> shots;
        for (int i = 0; i < maxFrames && screen; ++i) {
            loop.Tick(0);
            Shot shot{loop.GetTime().time, 0, {0, 0, 0}, false, static_cast<bool>(screen)};
            // The tick just above may have destroyed the screen, and the bar and layers with it,
            // so the loop condition alone is not enough to make these reads valid.
            if (screen) {
                shot.fill = bar->FillAmount();
                for (int l = 0; l < 3; ++l)
                    shot.alpha[l] = layers[l]->Alpha();
            }
            // Read whether or not the screen is still there, since the level may become active
            // before, during or after the fades. There may be no active scene yet in the first
            // frames.
            shot.levelActive = scenes.ActiveScene() && scenes.ActiveScene()->Name() == "Level";
            shots.push_back(shot);
        }
        return shots;
    }
};

// Returns -1 when no snapshot matches. Callers assert a positive time, or compare against a lower
// bound, so that a moment that never came fails the test instead of passing as an early one.
double FirstTime(const std::vector<Shot>& shots, const std::function<bool(const Shot&)>& when) {
    for (const Shot& shot : shots)
        if (when(shot))
            return shot.time;
    return -1;
}

} // namespace

// The level is ready long before the second is over, so what holds the screen up here is the
// loading time and not the load.
TEST_F(LoadingScreen, AFastLoadStillKeepsTheScreenUpForTheLoadingTimeWithTheBarGrowingEvenly) {
    Make(1.0f, 1);
    std::vector<Shot> shots = Run(200);
    ASSERT_FALSE(screen) << "the loading screen removes itself";
    ASSERT_FALSE(shots.empty());
    EXPECT_TRUE(scenes.FindScene("Level") != nullptr);
    EXPECT_EQ(scenes.FindScene("UICommon"), nullptr) << "the level replaced the shared scene's own objects";

    const double levelReady = FirstTime(shots, [](const Shot& s) { return s.levelActive; });
    const double fadeStart = FirstTime(shots, [](const Shot& s) { return s.screenAlive && s.alpha[0] < 1; });
    ASSERT_GT(levelReady, 0);
    EXPECT_LT(levelReady, 0.55) << "the level itself loads in a fraction of the loading time";
    // The small tolerance absorbs rounding from adding up ten steps of 0.1. The upper bound leaves
    // three frames between the bar filling and the first visible drop in alpha.
    EXPECT_GE(fadeStart, 1.0 - 1e-6);
    EXPECT_LE(fadeStart, 1.0 + 0.3);
    // Evenly: every frame adds one frame's time over the loading time, until the bar is full.
    for (size_t i = 1; i < shots.size() && shots[i].fill < 1.0f; ++i)
        EXPECT_NEAR(shots[i].fill - shots[i - 1].fill, 0.1f, 1e-4) << "frame " << i;
    // The last snapshot was taken after the screen had gone and has a fill of 0, so the one before
    // it is the last real reading, and two are needed to reach it. The loop above stops at the
    // first full frame, leaving the final step unchecked because it may be cut short at 1.
    ASSERT_GE(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[shots.size() - 2].fill, 1.0f) << "full in the last frame the screen was up";
}

// The opposite case: the bar fills after about three frames while 30 objects load one step at a
// time, so here the load decides when the fade may begin.
TEST_F(LoadingScreen, ASlowLoadKeepsTheBarFullUntilTheLevelIsReady) {
    Make(0.3f, 30);
    std::vector<Shot> shots = Run(400);
    ASSERT_FALSE(screen);
    const double full = FirstTime(shots, [](const Shot& s) { return s.fill >= 1.0f; });
    const double levelReady = FirstTime(shots, [](const Shot& s) { return s.levelActive; });
    const double fadeStart = FirstTime(shots, [](const Shot& s) { return s.screenAlive && s.alpha[0] < 1; });
    ASSERT_GT(full, 0);
    EXPECT_LT(full, levelReady) << "the bar is full before the level is";
    for (const Shot& shot : shots) {
        // The closing snapshot has to be left out, as its fill is 0 only because there was no bar
        // left to read.
        if (shot.time >= full && shot.screenAlive) {
            EXPECT_FLOAT_EQ(shot.fill, 1.0f);
        }
    }
    EXPECT_GE(fadeStart, levelReady) << "no fade before the level has loaded";
}

TEST_F(LoadingScreen, LayersFadeOutOneAfterAnotherInArrayOrder) {
    Make(0.5f, 1);
    std::vector<Shot> shots = Run(400);
    ASSERT_FALSE(screen);
    double start[3], end[3];
    for (int l = 0; l < 3; ++l) {
        // The flag comes first because the snapshot without a screen has alphas of 0 and would
        // otherwise count as the start of a fade.
        start[l] = FirstTime(shots, [l](const Shot& s) { return s.screenAlive && s.alpha[l] < 1; });
        // The last layer reaches 0 in the step that also removes the screen.
        end[l] = FirstTime(shots, [l](const Shot& s) { return !s.screenAlive || s.alpha[l] <= 0; });
        ASSERT_GT(start[l], 0) << "layer " << l;
        ASSERT_GT(end[l], 0) << "layer " << l;
        // A half-second fade is five frames, but the first frame seen below 1 is already one step
        // in, so the measured length is nearer 0.4. Two frames of tolerance cover that.
        EXPECT_NEAR(end[l] - start[l], 0.5, 0.2) << "layer " << l;
    }
    for (int l = 1; l < 3; ++l)
        EXPECT_GE(start[l], end[l - 1]) << "layer " << l << " waits for the one before";
    EXPECT_NEAR(end[2] - start[0], 1.5, 0.3) << "three half-second fades";
    for (const Shot& shot : shots) {
        // As long as the first layer is still visible the last one must be untouched. This checks
        // the whole stretch frame by frame, where the times above compare just the ends.
        if (shot.screenAlive && shot.alpha[0] > 0) {
            EXPECT_FLOAT_EQ(shot.alpha[2], 1.0f) << "at " << shot.time;
        }
    }
}

// ---------------------------------------------------------------- the real game

TEST(RealContent, EverySettingsTemplateAndSceneFileLoads) {
    engine::ComponentRegistry registry;
    RegisterGameContent(registry);
    engine::ContentLibrary content(testing_support::ShippedContentDir(), registry);
    // A content error is caught here so that its own text, which tells what failed to load,
    // becomes the failure message.
    try {
        content.CheckAll();
    } catch (const engine::ContentError& error) {
        FAIL() << error.what();
    }
    // Checks that each settings name the installer knows has a type registered for it, which
    // loading the files alone would not show for a name without a file.
    for (const std::string& name : ProjectContextInstaller::KnownSettings())
        EXPECT_NE(registry.FindSettings(name), nullptr) << name;

    // Every level the settings can pick names a scene that exists.
    auto levels = content.LoadSettings<LevelSettings>();
    for (int index = 0; index < 12; ++index)
        EXPECT_TRUE(content.HasScene(levels->GetLevelConfig(index).SceneName)) << "level " << index;
}

TEST(RealContent, TheGameBootsThroughTheLoadingScreenIntoTheTutorialLevelAndSavesAtShutdown) {
    // Declared before the games, since both of them use this folder one after the other and it has
    // to outlive them.
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    // Held by pointer so the test can destroy the first game midway and start another on the same
    // data.
    auto game = std::make_unique<Game>(options);
    game->Loop().SetFixedFrameDelta(0.1f);
    game->Boot();
    auto* flow = game->Container().TryResolve<LevelFlowController>();
    auto* progress = game->Container().TryResolve<IProgressData>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(game->Container().TryResolve<GlobalData>(), nullptr);
    int loaded = 0;
    // Subscribed after Boot but before the first tick, so the tutorial's load is counted. The
    // subscription is kept in a variable to stay in force while the frames run.
    auto subscription = flow->Loaded().Subscribe([&] { ++loaded; });

    // 300 frames of 0.1 are 30 seconds of game time, ample for loading and all the fades. Checking
    // the error after each tick stops the test at the frame that failed.
    for (int frame = 0; frame < 300; ++frame) {
        game->Loop().Tick(0);
        ASSERT_EQ(game->FatalError(), "");
    }
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(game->Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(game->Scenes().ActiveScene()->Name(), "Level_Tutorial");
    EXPECT_EQ(game->Scenes().PersistentScene().Find("LoadingScreen"), nullptr)
        << "the loading screen is gone";
    // Loading a level does not start the day; that takes a separate call to Start, made below.
    EXPECT_FALSE(flow->IsStarted());

    auto* haptics = game->Container().TryResolve<IHapticService>();
    EXPECT_NE(haptics, nullptr);
    EXPECT_EQ(haptics, game->Container().TryResolve<IHapticService>()) << "resolved once, then cached";
    flow->Start();
    EXPECT_TRUE(flow->IsStarted());
    // Destroying the game is the shutdown. It must be finished before the second game opens the
    // same data folder.
    game.reset();

    // The next process finds the records the first one wrote, though the player did nothing.
    auto second = std::make_unique<Game>(options);
    second->Boot();
    EXPECT_EQ(second->Container().Resolve<IProgressData>().LevelIndex(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "profile.sqlite3"));
}

namespace {

// A tap without a drag: press and release share one position. It calls the joystick directly and
// so does not depend on which interface element lies under the point.
void Touch(JoystickController& joystick) {
    engine::PointerEventData touch;
    touch.kind = engine::PointerKind::Touch;
    touch.position = engine::Vec2(200, 400);
    touch.pressPosition = touch.position;
    joystick.OnPointerDown(touch);
    joystick.OnPointerUp(touch);
}

} // namespace

TEST(RealContent, TheResidentManagersComeFromTheirTemplatesInTableOrderAndOutliveLevelLoads) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    game.Loop().SetFixedFrameDelta(0.1f);
    game.Boot();
    engine::Container& container = game.Container();
    // Resolved right after Boot, before any tick, so the managers have to exist by then. The order
    // of this list is part of the check, as it is compared position by position with the children
    // of ProjectContext.
    const std::vector<engine::Component*> managers = {container.TryResolve<PoolManager>(),
                                                      container.TryResolve<AudioManager>(),
                                                      container.TryResolve<ParticlesManager>(),
                                                      container.TryResolve<UIOverlayMessage>(),
                                                      container.TryResolve<UIWorldProgressBar>(),
                                                      container.TryResolve<UIWorldConverterBar>(),
                                                      container.TryResolve<UIWorldHarvestContainer>(),
                                                      container.TryResolve<UIWorldMerchantBubble>(),
                                                      container.TryResolve<UITutorialMessage>(),
                                                      container.TryResolve<UIFader>()};
    engine::SceneObject* root = game.Scenes().PersistentScene().Find("ProjectContext");
    ASSERT_NE(root, nullptr);
    // Equal counts rule out an extra child that the loop below would not visit.
    ASSERT_EQ(root->ChildCount(), managers.size());
    for (size_t i = 0; i < managers.size(); ++i) {
        ASSERT_NE(managers[i], nullptr) << i;
        // Compares object addresses, so the resolved manager must be the very component sitting on
        // that child and not another of the same type.
        EXPECT_EQ(&managers[i]->Object(), &root->Child(i)) << "made in table order: " << i;
    }
    for (int frame = 0; frame < 300; ++frame)
        game.Loop().Tick(0);
    ASSERT_EQ(game.Scenes().ActiveScene()->Name(), "Level_Tutorial");
    // The same pointer after the level has loaded shows that the manager was neither destroyed nor
    // made again.
    EXPECT_EQ(container.TryResolve<PoolManager>(), managers[0]) << "the same manager after the level loaded";
    EXPECT_EQ(root->ChildCount(), managers.size());
}

TEST(RealContent, TheMainWindowWaitsForTheFirstTouchWhichStartsTheDayAndShowsTheGameWindow) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    game.Loop().SetFixedFrameDelta(0.1f);
    game.Boot();
    auto& flow = game.Container().Resolve<LevelFlowController>();
    for (int frame = 0; frame < 300; ++frame)
        game.Loop().Tick(0);
    ASSERT_EQ(game.FatalError(), "");

    auto* ui = game.Container().TryResolve<UISystem>();
    auto* joystick = game.Container().TryResolve<JoystickController>();
    ASSERT_NE(ui, nullptr) << "UICommon registers the window system";
    ASSERT_NE(joystick, nullptr);
    const GlobalData& globalData = game.Container().Resolve<GlobalData>();
    EXPECT_NE(globalData.UICurrencyBar(), nullptr);
    EXPECT_EQ(game.Container().TryResolve<UICurrencyBar>(), globalData.UICurrencyBar())
        << "and the currency bar";
    EXPECT_NE(globalData.InGameUISystem(), nullptr) << "the crop's flights have a screen to cross";
    ASSERT_NE(dynamic_cast<MainWindow*>(ui->Current()), nullptr) << "a loaded level shows the main window";
    EXPECT_TRUE(ui->Current()->Object().ActiveInHierarchy());
    EXPECT_FALSE(flow.IsStarted());

    // Nothing but a touch starts the day.
    for (int frame = 0; frame < 20; ++frame)
        game.Loop().Tick(0);
    EXPECT_FALSE(flow.IsStarted());

    Touch(*joystick);
    for (int frame = 0; frame < 20; ++frame)
        game.Loop().Tick(0);
    EXPECT_TRUE(flow.IsStarted());
    // Remembered so that the later touch can be checked against this exact window, not just one of
    // the same type.
    Window* current = ui->Current();
    ASSERT_NE(dynamic_cast<GameWindow*>(current), nullptr);
    ASSERT_EQ(ui->OpenWindows().size(), 1u) << "a full window replaces the main window";
    // The main window may still be known to the system after it closes, so it is looked up among
    // all windows and must be hidden. A window of another type gives a null cast and is passed
    // over.
    for (const auto& handle : ui->Windows()) {
        if (auto* main = dynamic_cast<MainWindow*>(handle.Get())) {
            EXPECT_FALSE(main->Object().ActiveInHierarchy());
        }
    }

    // A later touch during play leaves the day and the window alone.
    int started = 0;
    // Subscribed after the day has begun, so the count stays at 0 unless a second start is
    // announced.
    auto counter = flow.Started().Subscribe([&] { ++started; });
    Touch(*joystick);
    game.Loop().Tick(0);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ui->Current(), current);

    // The window system outlives the level: a reload shows the main window again over the same system.
    flow.Load().Forget();
    for (int frame = 0; frame < 50; ++frame)
        game.Loop().Tick(0);
    ASSERT_EQ(game.FatalError(), "");
    EXPECT_EQ(game.Container().TryResolve<UISystem>(), ui);
    EXPECT_NE(dynamic_cast<MainWindow*>(ui->Current()), nullptr);
    EXPECT_TRUE(flow.IsStarted()) << "a reload keeps the day started";
}

TEST(RealContent, TheShippedLoadingScreenFillsItsBarThenFadesBarTitleAndBackdropInTurn) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    // Half the step of the other tests, so the order of the three fades is seen in finer detail.
    game.Loop().SetFixedFrameDelta(0.05f);
    game.Boot();
    engine::SceneObject* screen = nullptr;
    for (int frame = 0; frame < 5 && !screen; ++frame) {
        game.Loop().Tick(0);
        screen = game.Scenes().PersistentScene().Find("LoadingScreen");
    }
    ASSERT_NE(screen, nullptr) << "the start-up scene brings the loading screen";
    auto* canvas = screen->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsScreenSpace());
    EXPECT_GT(canvas->SortingOrder(), 100) << "drawn over every interface the game brings up under it";

    // The drawn bar is the one image that fills.
    std::vector<engine::UiImage*> filled;
    for (engine::UiImage* image : screen->GetComponentsInChildren<engine::UiImage>(true))
        if (image->Type() == engine::ImageType::Filled)
            filled.push_back(image);
    ASSERT_EQ(filled.size(), 1u);
    // The screen destroys itself inside a tick, and its children go with it, so the bar, the
    // layers and the screen are all followed through weak handles from here on.
    const engine::Handle<engine::UiImage> bar = WeakRef(filled[0]);
    // The layers in the order they are expected to go: the bar first, the backdrop that hides the farm last.
    const char* names[3] = {"Loading", "Title", "Backdrop"};
    engine::Handle<engine::CanvasGroup> layers[3];
    for (int l = 0; l < 3; ++l) {
        engine::SceneObject* layer = screen->Find(names[l]);
        ASSERT_NE(layer, nullptr) << names[l];
        engine::CanvasGroup* group = layer->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr) << names[l];
        EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << names[l];
        layers[l] = WeakRef(group);
    }
    EXPECT_TRUE(bar->Object().IsChildOf(*screen->Find("Loading"))) << "the bar fades with the first layer";

    const engine::Handle<engine::SceneObject> alive = screen->Weak();
    float lastFill = bar->FillAmount();
    // A value of -1 means the moment has not been seen yet, and also keeps a later frame from
    // overwriting the first one recorded.
    double start[3] = {-1, -1, -1}, end[3] = {-1, -1, -1};
    bool fullBeforeFade = false;
    for (int frame = 0; frame < 400 && alive; ++frame) {
        game.Loop().Tick(0);
        ASSERT_EQ(game.FatalError(), "");
        // The tick may have removed the screen, leaving the bar and layer handles empty. The last
        // layer can reach 0 in that same step, so its end may go unrecorded; the comparisons below
        // use the ends of the first two layers only.
        if (!alive)
            break;
        const double now = game.Loop().GetTime().time;
        EXPECT_GE(bar->FillAmount(), lastFill) << "the bar never shrinks, at " << now;
        lastFill = bar->FillAmount();
        for (int l = 0; l < 3; ++l) {
            const float alpha = layers[l]->Alpha();
            if (start[l] < 0 && alpha < 1) {
                start[l] = now;
                // Sampled once, in the frame where the first layer begins to fade, since that is
                // when the bar has to be full already.
                if (l == 0)
                    fullBeforeFade = bar->FillAmount() >= 1.0f;
            }
            if (end[l] < 0 && alpha <= 0)
                end[l] = now;
        }
    }
    EXPECT_FALSE(alive) << "the loading screen removes itself";
    EXPECT_TRUE(fullBeforeFade);
    for (int l = 0; l < 3; ++l)
        ASSERT_GT(start[l], 0) << names[l] << " never faded";
    for (int l = 1; l < 3; ++l)
        EXPECT_GE(start[l], end[l - 1]) << names[l] << " starts after " << names[l - 1] << " is gone";
}

TEST(RealContent, InfoLinesTellEachSceneLoadWindowShownAndDayStateOnceInOrder) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    // Created before the game so that lines written during construction and Boot are captured too.
    testing_support::LogCapture log;
    Game game(options);
    game.Loop().SetFixedFrameDelta(0.1f);
    game.Boot();
    for (int frame = 0; frame < 300; ++frame)
        game.Loop().Tick(0);
    ASSERT_EQ(game.FatalError(), "");
    auto* joystick = game.Container().TryResolve<JoystickController>();
    ASSERT_NE(joystick, nullptr);
    Touch(*joystick);
    for (int frame = 0; frame < 20; ++frame)
        game.Loop().Tick(0);
    Touch(*joystick); // play goes on: no second start
    for (int frame = 0; frame < 20; ++frame)
        game.Loop().Tick(0);

    std::vector<std::string> told;
    // Searching backwards from position 0 can match only at the very start of the line, so this
    // keeps lines that begin with one of the three prefixes and drops those that merely contain
    // one.
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Info &&
            (line.text.rfind("scene loaded: ", 0) == 0 || line.text.rfind("window shown: ", 0) == 0 ||
             line.text.rfind("day ", 0) == 0))
            told.push_back(line.text);
    // The whole list is compared, so a repeated, missing, extra or misplaced line fails. The
    // second touch above therefore must not add another line about the day or a window.
    EXPECT_EQ(told, (std::vector<std::string>{"scene loaded: Startup", "scene loaded: UICommon",
                                              "scene loaded: Level_Tutorial", "window shown: MainWindow",
                                              "day started", "window shown: GameWindow"}));
}
