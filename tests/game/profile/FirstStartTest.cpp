// The profile and the services composed as the game composes them at start-up.
#include "engine/loop/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LocalConfig.h"
#include "game/profile/IUser.h"
#include "game/profile/InstallProfile.h"
#include "game/profile/SkinController.h"
#include "game/services/InstallServices.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace furrow;

// Composes the real services and profile in one container, so the tests see what a start-up leaves
// behind. The member order matters: the scheduler is built from the loop, so the loop is declared
// first, and the destructor body disposes the container while both still exist. The loop is bound
// before the two installs, and Start comes last, once everything is bound.
struct Game {
    explicit Game(const std::filesystem::path& dir) : scheduler(loop) {
        container.BindInstance(loop);
        InstallServices(container);
        InstallProfile(container, dir);
        container.Start();
    }
    ~Game() { container.Dispose(); }

    engine::FrameLoop loop;
    engine::TaskScheduler scheduler;
    engine::Container container;
};

TEST(FirstStart, LeavesTheFourDocumentsAndNothingElseOfTheProfile) {
    testing_support::TempDir dir;
    {
        Game game(dir.Path());
        engine::KeyValueStore& store = game.container.Resolve<engine::KeyValueStore>();
        // The lists must match exactly, so a fifth document written at start-up fails here as
        // surely as a missing one.
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Project.Meta.LevelData.LevelDataStorageData",
                                                          "Project.Meta.ProgressData.ProgressDataStorageData",
                                                          "Project.Meta.TutorialData.TutorialStorageData",
                                                          "Project.Meta.UserStorageData"}));
        EXPECT_EQ(store.GetText("Project.Meta.UserStorageData"),
                  "{\n  \"MoneyCount\": 5000,\n  \"MachineUpgrades\": {},\n  \"AttachmentUpgrades\": {}\n}");
        EXPECT_EQ(LocalConfig::Store(), &store);
        // Nothing is asserted inside the loop: the ten rounds only show that an idle game can tick
        // without throwing.
        for (int i = 0; i < 10; ++i) {
            game.loop.Tick(0);
            game.container.Tick();
        }
    }
    // The pointer is static and outlives the container, so it must be cleared at disposal or it
    // would point at a destroyed store.
    EXPECT_EQ(LocalConfig::Store(), nullptr);
    engine::KeyValueStore reopened(dir.Path() / "profile.sqlite3");
    EXPECT_EQ(reopened.GetText("Project.Meta.ProgressData.ProgressDataStorageData"),
              "{\n  \"LevelIndex\": 0\n}");
}

TEST(FirstStart, AnalyticsEventsCarryTheLevelAndGoToTheOutbox) {
    testing_support::TempDir dir;
    Game game(dir.Path());
    game.container.Resolve<IProgressData>().SetLevelIndex(2);
    ILevelData& level = game.container.Resolve<ILevelData>();
    // The level has a single plot priced 10, so paying 10 completes the plot and the level at
    // once, which gives both events.
    level.Prepare({PriceData(CurrencyType::Money, 10)});
    level.TryPurchaseLandPlot(0, 10);
    std::vector<engine::OutboxEntry> outbox = game.container.Resolve<engine::KeyValueStore>().ReadOutbox();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0].name, "Checkpoint");
    EXPECT_EQ(outbox[0].payload, "{\"level\":2,\"checkpointId\":\"0\"}");
    EXPECT_EQ(outbox[1].name, "GameEnded");
}

TEST(FirstStart, EveryProfileObjectSavesAtShutdown) {
    testing_support::TempDir dir;
    {
        Game game(dir.Path());
        game.container.Resolve<IUser>().SpendCurrency(CurrencyType::Money, 1);
        // With the store wiped after the purchase, the four documents found below can only come
        // from the saves made during disposal; 5000 - 1 gives the 4999.
        game.container.Resolve<engine::KeyValueStore>().DeleteAll();
    }
    engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
    EXPECT_EQ(store.Keys().size(), 4u);
    EXPECT_NE(store.GetText("Project.Meta.UserStorageData")->find("4999"), std::string::npos);
}

} // namespace
