// The debug menu on the shipped game: each command's effect on the stored documents, the wipe that
// leaves exactly the documents of a first start, the three hot keys, and the open panel pausing the
// game and hiding the banner.
#include "game/debug/DebugMenu.h"

#include "engine/debugui/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/HarvestType.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LocalConfig.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/UserStorageData.h"
#include "game/services/OrvoSdk.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace furrow;

namespace {

// Game seconds per frame. The helpers below turn seconds into frames with it, so Run(1) is about
// 20 frames, however long they really take.
constexpr float kStep = 0.05f;
using Documents = std::map<std::string, std::string>;

// A game on the shipped content whose keyboard and touches the test feeds.
class DebugMenuGame {
public:
    // Builds and boots a whole game, then waits for its first level, so a test starts with a level
    // already up. The input must be bound before Boot so that the game uses the one the test
    // feeds. The wait uses EXPECT because GoogleTest's ASSERT macros cannot be used in a
    // constructor; after a failed wait the menu is still looked up.
    explicit DebugMenuGame(const std::filesystem::path& dataDir) {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = dataDir;
        game = std::make_unique<Game>(options);
        game->Loop().SetFixedFrameDelta(kStep);
        game->Container().BindInstance(input);
        game->Boot();
        flow = &game->Container().Resolve<LevelFlowController>();
        loadedSub = flow->Loaded().Subscribe([this] { ++loads; });
        EXPECT_TRUE(RunUntil([this] { return loads > 0; }, 30)) << game->FatalError();
        menu = game->Container().Resolve<DebugMenu>().Menu();
    }

    // One frame as the app runs it: the panel sees the input, then the loop runs.
    void Frame() {
        game->DebugPanel().Frame(input, engine::Vec2(540, 960), kStep);
        game->Loop().Tick(0);
        // The next input frame begins only after the panel and the loop have both run, so a key or
        // touch fed between two calls of Frame is there for both of them.
        input.BeginFrame(now += kStep);
    }
    // Runs a frame before each look at the condition, so even one that already holds costs a
    // frame. A fatal error ends the wait at once with false, which spares the rest of the time
    // limit.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            Frame();
            if (!game->FatalError().empty())
                return false;
            if (done())
                return true;
        }
        return false;
    }
    // The condition never holds, so this runs the full time unless a fatal error cuts it short.
    // The result is dropped, and a caller learns of such an error only from its later checks.
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    // A level (re)load started now has finished.
    bool Reloaded() {
        // Counts from the moment of the call. A load that ended earlier is not seen and the wait
        // would run out, so where frames run between the command and the wait, tests note loads
        // themselves beforehand.
        const int before = loads;
        return RunUntil([&] { return loads > before; }, 30);
    }
    // Down and up each get a frame of their own, so a press costs two frames in which the game
    // also moves on.
    void Press(engine::Key key) {
        input.KeyDown(key);
        Frame();
        input.KeyUp(key);
        Frame();
    }
    // Taps the middle of an item that the panel is showing now. A missing item fails the test but
    // leaves only this helper, so the caller goes on with its next line.
    void TapOn(const std::string& label) {
        auto rect = game->DebugPanel().ItemRect(label);
        ASSERT_TRUE(rect) << label << " is not on the panel";
        const engine::Vec2 p = (rect->first + rect->second) * 0.5f;
        input.PointerDown(1, engine::PointerKind::Touch, p);
        Frame();
        input.PointerUp(1, p);
        Frame();
        // A third frame after the release, so that the tap's effect is in place when the caller
        // checks it.
        Frame();
    }

    // A copy of the store that can be compared as a whole. Whole numbers get a leading "#", so the
    // number 1 and the text "1" stay different. A key that gives neither text nor a number is left
    // out.
    Documents Stored() {
        Documents documents;
        engine::KeyValueStore& store = game->Container().Resolve<engine::KeyValueStore>();
        for (const std::string& key : store.Keys()) {
            if (auto text = store.GetText(key))
                documents[key] = *text;
            else if (auto number = store.GetInteger(key))
                documents[key] = "#" + std::to_string(*number);
        }
        return documents;
    }
    IProgressData& Progress() { return game->Container().Resolve<IProgressData>(); }
    IUser& User() { return game->Container().Resolve<IUser>(); }
    // Looked up in the active scene on each call, and null when there is no scene, no player or no
    // backpack. Ask again after a level load instead of keeping the pointer.
    IHarvestBackpack* PlayerBackpack() {
        engine::Scene* scene = game->Scenes().ActiveScene();
        PlayerController* player = scene ? scene->FindComponent<PlayerController>() : nullptr;
        return player ? player->HarvestBackpack() : nullptr;
    }

    // Members are destroyed from the last to the first. The input stands before the game that uses
    // it, and the subscription after it, so the subscription ends first, then the game, then the
    // input.
    engine::Input input;
    std::unique_ptr<Game> game;
    LevelFlowController* flow = nullptr;
    CustomDebugMenu* menu = nullptr;
    engine::Subscription loadedSub;
    // Finished level loads since boot, the first one included. Tests compare two readings to tell
    // whether a command caused a load.
    int loads = 0;
    double now = 0;
};

// The documents a fresh data folder holds after one start and a normal end.
Documents FirstStartDocuments() {
    testing_support::TempDir dir;
    {
        // The inner block ends this game before the next one opens the same folder, so what is
        // written at a normal end is included.
        DebugMenuGame first(dir.Path());
        first.Run(2);
    }
    // The documents are read through a second start. The wipe test reads its own folder in the
    // same way, so whatever a restart adds or changes is on both sides of the comparison.
    DebugMenuGame reader(dir.Path());
    return reader.Stored();
}

std::string UserDocument(DebugMenuGame& g) {
    // Throws if the document has not been stored, which fails the test at that point.
    return g.Stored().at(std::string(UserStorageData::FullTypeName));
}

} // namespace

TEST(DebugMenu, AddCoinsRaisesTheStoredMoneyByTenThousandAndAddHarvestFillsTheBackpack) {
    testing_support::TempDir dir;
    DebugMenuGame g(dir.Path());
    ASSERT_NE(g.menu, nullptr);
    const int before = g.User().Money().Value();
    g.menu->AddCoins();
    EXPECT_EQ(g.User().Money().Value(), before + CustomDebugMenu::AddCoinsAmount);
    // Looks in the stored text and not only at the live value, so the money must have been saved
    // at once. The 10000 is written out here, so a changed AddCoinsAmount also fails the test.
    EXPECT_NE(UserDocument(g).find("\"MoneyCount\": " + std::to_string(before + 10000)), std::string::npos)
        << UserDocument(g);

    IHarvestBackpack* backpack = g.PlayerBackpack();
    ASSERT_NE(backpack, nullptr);
    // Each crop's count is noted first, because the command has to add the same amount to every
    // type on top of what is already there.
    std::map<HarvestType, int> counts;
    for (const auto& entry : EnumTable<HarvestType>::Entries)
        counts[entry.Value] = backpack->GetCount(entry.Value);
    const Documents stored = g.Stored();
    g.menu->AddHarvest();
    for (const auto& [type, count] : counts)
        EXPECT_EQ(backpack->GetCount(type), count + CustomDebugMenu::AddHarvestCount);
    EXPECT_EQ(g.Stored(), stored) << "the backpack is not a stored document";
}

TEST(DebugMenu, LevelCommandsMoveTheStoredLevelIndexAndReload) {
    struct Case {
        const char* command;
        int startLevel;
        // Whether the day is started before the command. The two CompleteLevel rows differ only in
        // this: with a day running, level 1 becomes 2, and without one it stays 1.
        bool startDay;
        int expectedLevel;
        bool reloads;
    };
    const Case cases[] = {
        {"PrevLevel", 2, false, 1, true},
        {"PrevLevel", 0, false, 0, true}, // the first level reloads itself
        {"ReloadLevel", 1, false, 1, true},
        {"CompleteLevel", 1, true, 2, false},
        {"CompleteLevel", 1, false, 1, false}, // no day running: nothing to finish
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from level " + std::to_string(c.startLevel));
        testing_support::TempDir dir;
        DebugMenuGame g(dir.Path());
        // Setting the index does not bring the level up by itself, so a reload follows and is
        // waited for before the command is tried.
        g.Progress().SetLevelIndex(c.startLevel);
        g.menu->ReloadLevel();
        ASSERT_TRUE(g.Reloaded());
        if (c.startDay)
            g.flow->Start();
        // Read after the reload that set the case up, so that only a load caused by the command
        // counts.
        const int loadsBefore = g.loads;
        ASSERT_TRUE(g.menu->Options()->Run(c.command));
        // A second for a load to finish, and in the rows that expect none, for an unwanted one to
        // show itself.
        g.Run(1);
        EXPECT_EQ(g.Progress().LevelIndex(), c.expectedLevel);
        EXPECT_NE(g.Stored()
                      .at(std::string(ProgressDataStorageData::FullTypeName))
                      .find("\"LevelIndex\": " + std::to_string(c.expectedLevel)),
                  std::string::npos);
        EXPECT_EQ(g.loads > loadsBefore, c.reloads);
    }
}

TEST(DebugMenu, WipingFromThePanelAsksFirstAndThenARestartHoldsTheFirstStartDocumentsByteForByte) {
    const Documents fresh = FirstStartDocuments();
    // Makes sure the reference holds both the user's and the progress document; two nearly empty
    // stores would otherwise compare equal and prove nothing.
    ASSERT_TRUE(fresh.count(std::string(UserStorageData::FullTypeName)) &&
                fresh.count(std::string(ProgressDataStorageData::FullTypeName)))
        << fresh.size();

    testing_support::TempDir dir;
    {
        DebugMenuGame g(dir.Path());
        // Changes money, level and sound, so the wipe has something to undo in each of them.
        g.menu->AddCoins();
        g.Progress().SetLevelIndex(2);
        LocalConfig::SetIsSoundEnabled(false);
        g.menu->ReloadLevel();
        ASSERT_TRUE(g.Reloaded());
        // Without a real difference from the first start, the equality at the end would hold even
        // if nothing were wiped.
        ASSERT_NE(g.Stored(), fresh);

        g.Press(engine::Key::F1);
        ASSERT_TRUE(g.game->DebugPanel().IsVisible());
        const int money = g.User().Money().Value();
        g.TapOn("ClearStoredData");
        EXPECT_EQ(g.User().Money().Value(), money) << "wiped before the confirmation";
        // Read before the confirmation, since the load it starts may finish within the frames of
        // the tap itself.
        const int loads = g.loads;
        g.TapOn("ClearStoredData/Yes");
        // Closes the panel again, because the game stays paused while it is open.
        g.Press(engine::Key::F1);
        ASSERT_TRUE(g.RunUntil([&] { return g.loads > loads; }, 30));
        // The running game is a new player's at once.
        EXPECT_LT(g.User().Money().Value(), money);
        EXPECT_EQ(g.Progress().LevelIndex(), 0);
        EXPECT_TRUE(LocalConfig::IsSoundEnabled());
        // The same two seconds that the reference game ran before its end.
        g.Run(2);
    }
    DebugMenuGame restarted(dir.Path());
    EXPECT_EQ(restarted.Stored(), fresh);
}

TEST(DebugMenu, TheHotKeysFinishReloadAndStepBackALevel) {
    testing_support::TempDir dir;
    DebugMenuGame g(dir.Path());
    g.Progress().SetLevelIndex(2);
    // A load may finish within the key's own two frames: count from before the press.
    const int before = g.loads;
    g.Press(engine::Key::X);
    ASSERT_TRUE(g.RunUntil([&] { return g.loads > before; }, 30)) << "X reloads";
    // Z finishes a day only if one is running, so the day is started first. The index then goes
    // from 2 to 3, and C takes it back to 2.
    g.flow->Start();
    g.Press(engine::Key::Z);
    EXPECT_EQ(g.Progress().LevelIndex(), 3) << "Z finishes the day";
    const int loads = g.loads;
    g.Press(engine::Key::C);
    EXPECT_EQ(g.Progress().LevelIndex(), 2) << "C steps back";
    // Waits for the load started by C, so the key tried next meets a game that has settled.
    EXPECT_TRUE(g.RunUntil([&] { return g.loads > loads; }, 30));
    g.Press(engine::Key::V); // not bound
    EXPECT_EQ(g.Progress().LevelIndex(), 2);
}

TEST(DebugMenu, TheOpenPanelPausesTheGameAndHidesTheBanner) {
    testing_support::TempDir dir;
    DebugMenuGame g(dir.Path());
    // The container may have no such service. The pointer is then null and the banner checks are
    // skipped, while the pause is still tested.
    OrvoSdk* sdk = g.game->Container().TryResolve<OrvoSdk>();
    g.Press(engine::Key::F1);
    ASSERT_TRUE(g.game->DebugPanel().IsVisible());
    EXPECT_EQ(g.game->Loop().GetTime().timeScale, 0.0f);
    // Compared for exact equality after a second of frames: with a time scale of 0 each frame must
    // add nothing at all to the game time.
    const double gameTime = g.game->Loop().GetTime().time;
    g.Run(1);
    EXPECT_EQ(g.game->Loop().GetTime().time, gameTime) << "game time ran on behind the panel";
    if (sdk) {
        EXPECT_FALSE(sdk->IsBannerShown());
    }
    // Money through the panel's own button, as a person does it.
    const int before = g.User().Money().Value();
    // The tap works although the game is paused, because Frame hands the panel its own time step,
    // apart from the loop's scaled time.
    g.TapOn("AddCoins");
    EXPECT_EQ(g.User().Money().Value(), before + 10000);
    g.Press(engine::Key::F1);
    EXPECT_EQ(g.game->Loop().GetTime().timeScale, 1.0f);
    g.Run(0.5f);
    EXPECT_GT(g.game->Loop().GetTime().time, gameTime);
    if (sdk) {
        EXPECT_TRUE(sdk->IsBannerShown());
    }
}

TEST(DebugMenuBot, OpensThePanelAddsMoneyAndStepsALevelThroughTheBinary) {
    testing_support::TempDir data;
    // The data folder is empty, so the bot begins at level 0 and one step forward gives the level
    // 1 named in the last expected line.
    const testing_support::CommandResult run = testing_support::RunCommand(
        std::string(FURROW_BINARY) + " --headless --seed 7 --autoplay debug-menu --content " +
        testing_support::ShippedContentDir().string() + " --data-dir " + data.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(testing_support::PrintedInOrder(
        run.output, {"autoplay: the day started", "the debug panel is open and the game paused",
                     "money rose to", "autoplay: the level stepped to 1"}));
}
