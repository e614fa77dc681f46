/*
 * Checks how profile records travel between memory and the key-value store. A Storable wraps one
 * record; once injected from the ProfileWorld it can load, which reads the document under the
 * record's key or writes the defaults when there is none, and save, which writes the record as
 * indented JSON. The expected texts are compared character by character, so a change of member
 * order, spacing or number format shows up here as a change of the save format. The later tests
 * cover the commands behind loading and saving, and the way a failed write stays pending until a
 * later save carries it out.
 */
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/TutorialStorageData.h"
#include "game/profile/UserStorageData.h"
#include "tests/game/profile/ProfileTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace furrow;
using profile_test::ProfileWorld;
using profile_test::Storable;
using testing_support::LogCapture;

TEST(StorageObject, StartsWithDefaultsAndKeysByTheRecordsFullTypeName) {
    Storable<UserStorageData> user;
    Storable<LevelDataStorageData> level;
    Storable<ProgressDataStorageData> progress;
    Storable<TutorialStorageData> tutorial;
    EXPECT_EQ(user.Key(), "Project.Meta.UserStorageData");
    EXPECT_EQ(level.Key(), "Project.Meta.LevelData.LevelDataStorageData");
    EXPECT_EQ(progress.Key(), "Project.Meta.ProgressData.ProgressDataStorageData");
    EXPECT_EQ(tutorial.Key(), "Project.Meta.TutorialData.TutorialStorageData");
    ASSERT_NE(user.ConcreteData(), nullptr);
    EXPECT_EQ(user.ConcreteData()->MoneyCount, 5000);
    // ConcreteData gives the record as the type the object was declared with. A record of another
    // type can be put in, but it then reads as null, so callers have to be ready for that.
    user.SetStorageData(std::make_unique<ProgressDataStorageData>());
    EXPECT_EQ(user.ConcreteData(), nullptr);
}

TEST(StorageObject, LoadingAMissingDocumentWritesTheDefaultsInTheSaveFormat) {
    ProfileWorld world;
    Storable<UserStorageData> user;
    Storable<LevelDataStorageData> level;
    Storable<ProgressDataStorageData> progress;
    Storable<TutorialStorageData> tutorial;
    for (StorageObject<>* object :
         std::initializer_list<StorageObject<>*>{&user, &level, &progress, &tutorial}) {
        // Injection has to come before Load; an uninjected object throws std::logic_error, as a
        // later test shows.
        world.Inject(*object);
        object->Load();
    }
    // The layout is part of the format: two spaces per level, a line for each member, and an empty
    // map kept on one line as {}.
    EXPECT_EQ(world.Store().GetText("Project.Meta.UserStorageData"), "{\n"
                                                                     "  \"MoneyCount\": 5000,\n"
                                                                     "  \"MachineUpgrades\": {},\n"
                                                                     "  \"AttachmentUpgrades\": {}\n"
                                                                     "}");
    EXPECT_EQ(world.Store().GetText("Project.Meta.LevelData.LevelDataStorageData"),
              "{\n  \"PlantingFieldConfigs\": []\n}");
    EXPECT_EQ(world.Store().GetText("Project.Meta.ProgressData.ProgressDataStorageData"),
              "{\n  \"LevelIndex\": 0\n}");
    EXPECT_EQ(world.Store().GetText("Project.Meta.TutorialData.TutorialStorageData"), "{\n  \"Step\": 0\n}");
}

TEST(StorageObject, LoadReplacesTheRecordWithTheStoredDocument) {
    ProfileWorld world;
    // Map keys are stored as the enumerator's name, \"Tractor\" for MachineType::Tractor, so
    // renaming an enumerator would change which stored entries can be read.
    world.Store().SetText("Project.Meta.UserStorageData", R"({
  "MoneyCount": 12,
  "MachineUpgrades": {
    "Tractor": 1
  },
  "AttachmentUpgrades": {
    "HarvestingSize": 2
  }
})");
    Storable<UserStorageData> user;
    world.Inject(user);
    // Kept just for comparing addresses. Load installs a new record, so a pointer taken earlier
    // must not be used to reach the data afterwards.
    UserStorageData* before = user.ConcreteData();
    user.Load();
    ASSERT_NE(user.ConcreteData(), nullptr);
    EXPECT_NE(user.ConcreteData(), before);
    EXPECT_EQ(user.ConcreteData()->MoneyCount, 12);
    EXPECT_EQ(user.ConcreteData()->MachineUpgrades.at(MachineType::Tractor), 1);
    EXPECT_EQ(user.ConcreteData()->AttachmentUpgrades.at(AttachmentUpgradeType::HarvestingSize), 2);
}

TEST(StorageObject, WritesLandPlotsWithTheirComputedFlagAndNullStages) {
    ProfileWorld world;
    Storable<LevelDataStorageData> level;
    world.Inject(level);
    // The first plot has 100 donated of a price of 100 and is written with IsPurchased true; the
    // second has 0 of 300 and gets false. The stage is written as its number, 1 for Irrigating,
    // and as null when the plot has none.
    level.ConcreteData()->PlantingFieldConfigs = {LandPlotConfig(0, 100, 100, SowingStateType::Irrigating),
                                                  LandPlotConfig(1, 300)};
    level.Save();
    const std::string expected = R"({
  "PlantingFieldConfigs": [
    {
      "Index": 0,
      "PurchasePrice": 100,
      "DonatedCount": 100,
      "SowingStateType": 1,
      "IsPurchased": true
    },
    {
      "Index": 1,
      "PurchasePrice": 300,
      "DonatedCount": 0,
      "SowingStateType": null,
      "IsPurchased": false
    }
  ]
})";
    EXPECT_EQ(world.Store().GetText(level.Key()), expected);
    // Saving an unchanged record again must give the same text.
    level.Save();
    EXPECT_EQ(world.Store().GetText(level.Key()), expected);

    // Read back: IsPurchased is ignored, the stage comes back, and the text is the same again.
    Storable<LevelDataStorageData> again;
    world.Inject(again);
    again.Load();
    EXPECT_EQ(again.ConcreteData()->PlantingFieldConfigs, level.ConcreteData()->PlantingFieldConfigs);
    again.Save();
    EXPECT_EQ(world.Store().GetText(level.Key()), expected);
}

TEST(StorageObject, ReadsMembersIgnoringCaseAsTheJsonConstructorDoes) {
    ProfileWorld world;
    // The member names differ in case from the ones Save writes, and DonatedCount and
    // SowingStateType are left out. The plot must still read as price 5, with 0 donated and no
    // stage, and without a line in the log.
    world.Store().SetText(
        "Project.Meta.LevelData.LevelDataStorageData",
        R"({"plantingFieldConfigs": [{"index": 0, "purchaseprice": 5, "IsPurchased": false}]})");
    Storable<LevelDataStorageData> level;
    world.Inject(level);
    LogCapture log;
    level.Load();
    EXPECT_EQ(log.Lines().size(), 0u);
    ASSERT_EQ(level.ConcreteData()->PlantingFieldConfigs.size(), 1u);
    EXPECT_EQ(level.ConcreteData()->PlantingFieldConfigs[0], LandPlotConfig(0, 5, 0, std::nullopt));
}

TEST(StorageCommands, CompleteWithSuccessAndTheObjectLetsGoOfThem) {
    ProfileWorld world;
    Storable<ProgressDataStorageData> progress;
    world.Inject(progress);
    // The factory comes from the container, so the command arrives ready to execute. One
    // constructed directly, as in the next test, throws instead.
    std::unique_ptr<SaveStorageDataCommand> command =
        world.Container().Resolve<SaveStorageDataCommand::Factory>().Create(progress);
    int completions = 0;
    bool success = false;
    // The subscription is held in a local so that it is still alive when Execute raises the event.
    // The handler receives the command itself and the result.
    engine::Subscription watch = command->Completed().Subscribe([&](ICommand& which, bool result) {
        EXPECT_EQ(&which, command.get());
        ++completions;
        success = result;
    });
    EXPECT_FALSE(command->IsCompleted());
    command->Execute();
    EXPECT_TRUE(command->IsCompleted());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(success);
    EXPECT_TRUE(world.Store().HasKey(progress.Key()));
}

TEST(StorageCommands, RefuseToRunUninjected) {
    Storable<ProgressDataStorageData> progress;
    EXPECT_THROW(progress.Load(), std::logic_error);
    EXPECT_THROW(progress.Save(), std::logic_error);
    SaveStorageDataCommand command(progress);
    EXPECT_THROW(command.Execute(), std::logic_error);
}

TEST(Storage, AFailedWriteIsLoggedWithTheKeyAndRetriedAtTheNextChange) {
    ProfileWorld world;
    Storable<UserStorageData> user;
    Storable<ProgressDataStorageData> progress;
    world.Inject(user);
    world.Inject(progress);
    // Both loads have to run before writes are blocked, because loading a missing document writes
    // its defaults.
    user.Load();
    progress.Load();
    profile_test::WriteBlocker blocker(world.File());
    {
        LogCapture log;
        user.ConcreteData()->MoneyCount = 7;
        user.Save();
        user.ConcreteData()->MoneyCount = 8;
        user.Save();
        // Each of the two failed saves logs its own error, but the warning that the document is
        // kept in memory comes once, not with every retry.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Project.Meta.UserStorageData'"), 2);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Project.Meta.UserStorageData' is kept in memory"),
                  1);
    }
    // Pending writes count documents, not attempts: both failed saves concern the same key, so one
    // remains.
    EXPECT_EQ(world.GetStorage().PendingWrites(), 1u);
    blocker.Release();
    progress.ConcreteData()->LevelIndex = 4;
    progress.Save(); // the next change of any document carries the pending one along
    EXPECT_EQ(world.GetStorage().PendingWrites(), 0u);
    // The pending document is written with its latest value, 8; the 7 of the first failed save
    // does not reach the store.
    EXPECT_EQ(world.Store().GetText(user.Key()), "{\n"
                                                 "  \"MoneyCount\": 8,\n"
                                                 "  \"MachineUpgrades\": {},\n"
                                                 "  \"AttachmentUpgrades\": {}\n"
                                                 "}");
    EXPECT_EQ(world.Store().GetText(progress.Key()), "{\n  \"LevelIndex\": 4\n}");
}

} // namespace
