// The four profile objects through the container, across restarts on the same database.
#include "engine/store/KeyValueStore.h"
#include "game/frame/ILevelData.h"
#include "game/frame/IProgressData.h"
#include "game/frame/NotFoundError.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/IUser.h"
#include "game/profile/Storage.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/game/profile/StorageKeys.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace {

using namespace furrow;
using profile_test::ProfileApp;

using namespace profile_test::keys;

// Gives each test its own folder and a started profile in it. The folder is declared before the
// app, so it is created first and destroyed last, after the app has stopped and saved. User and
// Level resolve on every call, which keeps them right after app.Restart(), whereas a reference
// held by a test would dangle.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() : app(dir.Path()) {}

    // Reads the document from the running app's own store. A missing key gives "(none)", so a
    // comparison fails with readable text, and a test can also expect the absence.
    std::string Stored(const char* key) {
        return app.Get<engine::KeyValueStore>().GetText(key).value_or("(none)");
    }
    IUser& User() { return app.Get<IUser>(); }
    ILevelData& Level() { return app.Get<ILevelData>(); }

    testing_support::TempDir dir;
    ProfileApp app;
};

// ---- first start

TEST_F(ProfileTest, FirstStartWritesAllFourDocumentsWithTheirDefaults) {
    // The full text is compared, so the order of the keys and the two-space indent are part of
    // what is checked, not just the values.
    EXPECT_EQ(Stored(kUser), "{\n"
                             "  \"MoneyCount\": 5000,\n"
                             "  \"MachineUpgrades\": {},\n"
                             "  \"AttachmentUpgrades\": {}\n"
                             "}");
    EXPECT_EQ(Stored(kLevel), "{\n  \"PlantingFieldConfigs\": []\n}");
    EXPECT_EQ(Stored(kProgress), "{\n  \"LevelIndex\": 0\n}");
    EXPECT_EQ(Stored(kTutorial), "{\n  \"Step\": 0\n}");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "profile.sqlite3"));
}

// ---- the wallet

TEST_F(ProfileTest, ANewPlayerHasFiveThousandAndLevelZero) {
    EXPECT_EQ(User().Money().Value(), 5000);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 0);
    EXPECT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::PlowingSize), 0);
    EXPECT_TRUE(User().CanPurchase(CurrencyType::Money, 5000));
    EXPECT_FALSE(User().CanPurchase(CurrencyType::Money, 5001));
    // Ads, Free and Locked have no balance to compare with, so the answer is yes for whatever
    // amount is asked here. That does not make them spendable: SpendCurrency throws for them.
    EXPECT_TRUE(User().CanPurchase(CurrencyType::Ads, 1000000));
    EXPECT_TRUE(User().CanPurchase(CurrencyType::Free, 0));
    EXPECT_TRUE(User().CanPurchase(CurrencyType::Locked, 1));
}

TEST_F(ProfileTest, OverspendingGoesNegativeWhilePlayingAndIsReadBackAsZero) {
    std::vector<std::pair<CurrencyType, int>> changes;
    engine::Subscription watch = User().CurrencyChanged().Subscribe(
        [&](CurrencyType type, int amount) { changes.emplace_back(type, amount); });
    // The event carries the amount spent, 6000, and not the new balance, which is 5000 - 6000 =
    // -1000.
    User().SpendCurrency(CurrencyType::Money, 6000);
    EXPECT_EQ(User().Money().Value(), -1000);
    EXPECT_EQ(changes, (std::vector<std::pair<CurrencyType, int>>{{CurrencyType::Money, 6000}}));
    EXPECT_NE(Stored(kUser).find("\"MoneyCount\": -1000,"), std::string::npos);
    // Ended by hand because the user object it watches is destroyed by the restart below.
    watch.Dispose();
    // No purchase overspends (callers test CanPurchase first): a negative stored balance is damage.
    testing_support::LogCapture log;
    // The correction happens while the stored document is loaded, so the log capture has to exist
    // before the restart.
    app.Restart();
    EXPECT_EQ(User().Money().Value(), 0);
    EXPECT_TRUE(log.Contains("MoneyCount -1000 read as 0")) << log.Lines().size();
}

TEST_F(ProfileTest, ACurrencyWithoutABalanceThrowsAndChangesNothing) {
    int events = 0;
    engine::Subscription watch = User().CurrencyChanged().Subscribe([&](CurrencyType, int) { ++events; });
    const std::string before = Stored(kUser);
    for (CurrencyType type :
         {CurrencyType::Gem, CurrencyType::Ads, CurrencyType::Free, CurrencyType::Locked}) {
        // A plain try block instead of EXPECT_THROW, because the message is checked too. The
        // failure line is reached only when nothing was thrown.
        try {
            User().SpendCurrency(type, 1);
            ADD_FAILURE() << "spent a currency without a balance";
        } catch (const NotFoundError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Not found CurrencyType - " + EnumTraits<CurrencyType>::ToName(type));
        }
    }
    EXPECT_THROW(User().GetCurrencyProperty(CurrencyType::Gem), NotFoundError);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(User().Money().Value(), 5000);
    EXPECT_EQ(Stored(kUser), before);
}

TEST_F(ProfileTest, SpendingNothingRaisesTheEventButWritesNothing) {
    int events = 0;
    engine::Subscription watch = User().CurrencyChanged().Subscribe([&](CurrencyType, int) { ++events; });
    // Removing the document first makes a write visible: if spending 0 saved anything, the key
    // would be back.
    app.Get<engine::KeyValueStore>().Remove(kUser);
    User().SpendCurrency(CurrencyType::Money, 0);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(app.Get<engine::KeyValueStore>().HasKey(kUser));
}

TEST_F(ProfileTest, UpgradesCountUpRequestASelectionHapticAndAreStoredByName) {
    // Leaves only the haptics of the three upgrades below to be compared.
    app.haptics.calls.clear();
    User().Upgrade(AttachmentUpgradeType::HarvestingSize);
    User().Upgrade(AttachmentUpgradeType::HarvestingSize);
    User().Upgrade(MachineType::Tractor);
    EXPECT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::HarvestingSize), 2);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
    EXPECT_EQ(app.haptics.calls,
              (std::vector<std::string>{"Preset Selection", "Preset Selection", "Preset Selection"}));
    // Levels are keyed by the name of the enum value, so renaming a value would orphan the levels
    // players have saved. Types that were never upgraded are left out. The same text is expected
    // after the restart, so loading and saving again must not alter it.
    const std::string expected = "{\n"
                                 "  \"MoneyCount\": 5000,\n"
                                 "  \"MachineUpgrades\": {\n"
                                 "    \"Tractor\": 1\n"
                                 "  },\n"
                                 "  \"AttachmentUpgrades\": {\n"
                                 "    \"HarvestingSize\": 2\n"
                                 "  }\n"
                                 "}";
    EXPECT_EQ(Stored(kUser), expected);
    app.Restart();
    EXPECT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::HarvestingSize), 2);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
    EXPECT_EQ(Stored(kUser), expected);
}

TEST_F(ProfileTest, UpgradeObserversSeeOneReplaceFromTheOldLevelToTheNew) {
    // Even the first upgrade arrives as a replace, from 0 to 1, so an observer of replaces misses
    // no step of a type that was never upgraded before.
    std::vector<std::pair<int, int>> replaces;
    engine::Subscription watch = User().AttachmentUpgrades().ObserveReplace().Subscribe(
        [&](const engine::DictionaryReplaceEvent<AttachmentUpgradeType, int>& change) {
            replaces.emplace_back(change.OldValue, change.NewValue);
        });
    User().Upgrade(AttachmentUpgradeType::PlantingSize);
    User().Upgrade(AttachmentUpgradeType::PlantingSize);
    EXPECT_EQ(replaces, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
}

TEST_F(ProfileTest, ARangedRewardPaysOneDrawWithinItsBoundsAndRaisesOneEvent) {
    // The amount is drawn at random, so the check runs twenty times. Both bounds are allowed
    // results.
    for (int i = 0; i < 20; ++i) {
        const int before = User().Money().Value();
        // The list and the subscription are made anew each round, so a size of 1 means one event
        // for this one reward.
        std::vector<int> amounts;
        engine::Subscription watch = User().CurrencyChanged().Subscribe([&](CurrencyType type, int amount) {
            EXPECT_EQ(type, CurrencyType::Money);
            amounts.push_back(amount);
        });
        User().ClaimReward(RewardItem(RewardType::Money, Range<int>(10, 20)));
        ASSERT_EQ(amounts.size(), 1u);
        EXPECT_GE(amounts[0], 10);
        EXPECT_LE(amounts[0], 20);
        // The event and the balance must agree on the amount; a second draw for either of them
        // would show up here.
        EXPECT_EQ(User().Money().Value(), before + amounts[0]);
    }
    std::vector<int> amounts;
    engine::Subscription watch =
        User().CurrencyChanged().Subscribe([&](CurrencyType, int amount) { amounts.push_back(amount); });
    // Several rewards are paid one by one: the events are 3 and then 4, not a single 7.
    User().ClaimReward({RewardItem(RewardType::Money, 3), RewardItem(RewardType::Money, 4)});
    EXPECT_EQ(amounts, (std::vector<int>{3, 4}));
}

TEST_F(ProfileTest, SumsStopAtTheLimitsOfAStoredBalance) {
    // The app must be stopped before the document is planted. Otherwise its save at shutdown would
    // overwrite the text, and a running profile would not read it anyway.
    app.Stop();
    {
        engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
        // Both numbers are the largest int. AttachmentUpgrades is left out, and the rest of the
        // document must still load.
        store.SetText(kUser, "{\"MoneyCount\": 2147483647, \"MachineUpgrades\": {\"Tractor\": 2147483647}}");
    }
    app.Start();
    // Adding 10 to 2147483647 would overflow an int; the balance has to stay at the maximum
    // instead of wrapping to a negative number.
    User().ClaimReward(RewardItem(RewardType::Money, 10));
    EXPECT_EQ(User().Money().Value(), std::numeric_limits<int>::max());
    User().Upgrade(MachineType::Tractor);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), std::numeric_limits<int>::max());
    // The first spend brings the balance to 0 and the second to -2147483647. The third would pass
    // the lowest int, so it has to stop at -2147483648.
    for (int i = 0; i < 3; ++i)
        User().SpendCurrency(CurrencyType::Money, std::numeric_limits<int>::max());
    EXPECT_EQ(User().Money().Value(), std::numeric_limits<int>::min());
}

TEST_F(ProfileTest, AStoredBalanceLoadsAsStored) {
    app.Stop();
    {
        engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
        store.SetText(
            kUser, "{\"MoneyCount\": 12, \"MachineUpgrades\": {\"Tractor\": 1}, \"AttachmentUpgrades\": {}}");
    }
    app.Start();
    EXPECT_EQ(User().Money().Value(), 12);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
}

// ---- land plots

TEST_F(ProfileTest, APlotPaidInPortionsIsPurchasedOnceThePriceIsReached) {
    Level().Prepare({PriceData(CurrencyType::Money, 100), PriceData(CurrencyType::Money, 300)});
    std::vector<int> purchased;
    engine::Subscription watch =
        Level().LandPlotPurchased().Subscribe([&](int index) { purchased.push_back(index); });
    // 120 of 300 is only a part payment: it is remembered, but no purchase is reported. The later
    // 180 brings the sum to exactly 300, which is enough.
    Level().TryPurchaseLandPlot(1, 120);
    EXPECT_EQ(Level().GetLandPlotConfig(1).DonatedCount(), 120);
    EXPECT_FALSE(Level().IsLandPlotPurchased(1));
    EXPECT_TRUE(purchased.empty());
    // Completing plot 0 first leaves plot 1 as the last open one, which is why its purchase below
    // is followed by TrackEnd. The recorded calls are cleared afterwards so that only the final
    // payment is compared.
    Level().TryPurchaseLandPlot(0, 100);
    app.analytics.calls.clear();
    app.haptics.calls.clear();
    Level().TryPurchaseLandPlot(1, 180);
    EXPECT_TRUE(Level().IsLandPlotPurchased(1));
    // The subscription was made before either purchase, so both indexes are listed, in the order
    // the plots were completed and not the order they were first paid into.
    EXPECT_EQ(purchased, (std::vector<int>{0, 1}));
    EXPECT_EQ(app.analytics.calls, (std::vector<std::string>{"Checkpoint 1", "TrackEnd"}));
    EXPECT_EQ(app.haptics.calls, (std::vector<std::string>{"Constant 0.010000 0.000000 0.008000"}));
    EXPECT_NE(Stored(kLevel).find(
                  "\"DonatedCount\": 300,\n      \"SowingStateType\": null,\n      \"IsPurchased\": true"),
              std::string::npos);
}

TEST_F(ProfileTest, PayingNothingIntoAPurchasedPlotReportsItAgainWithoutHapticOrEnd) {
    Level().Prepare({PriceData(CurrencyType::Money, 50)});
    Level().TryPurchaseLandPlot(0, 50);
    int purchased = 0;
    engine::Subscription watch = Level().LandPlotPurchased().Subscribe([&](int) { ++purchased; });
    app.analytics.calls.clear();
    app.haptics.calls.clear();
    // The plot already holds its full price of 50, so adding 0 still finds it paid and reports it
    // again. A listener to LandPlotPurchased must therefore cope with the same index arriving more
    // than once.
    Level().TryPurchaseLandPlot(0, 0);
    EXPECT_EQ(purchased, 1);
    EXPECT_EQ(app.analytics.calls, (std::vector<std::string>{"Checkpoint 0"}));
    EXPECT_TRUE(app.haptics.calls.empty());
}

TEST_F(ProfileTest, APlotPricedZeroIsPurchasedFromTheStart) {
    // A price of 0.9 is cut down to the whole number 0, so the 0 paid so far already covers it.
    // The Free plot, given no amount, counts as purchased in the same way.
    Level().Prepare({PriceData(CurrencyType::Money, 0.9f), PriceData(CurrencyType::Free)});
    EXPECT_EQ(Level().GetLandPlotConfig(0).PurchasePrice(), 0);
    EXPECT_TRUE(Level().IsLandPlotPurchased(0));
    EXPECT_TRUE(Level().IsLandPlotPurchased(1));
}

TEST_F(ProfileTest, PrepareKeepsWhatWasPaidAndAddsTheLevelsNewPlots) {
    Level().Prepare({PriceData(CurrencyType::Money, 10), PriceData(CurrencyType::Money, 20),
                     PriceData(CurrencyType::Money, 30)});
    // Plot 1 gets a payment and plot 2 a stage, while plot 0 stays untouched, so each kind of
    // stored state can be followed through the restart.
    Level().TryPurchaseLandPlot(1, 5);
    Level().SetPlantingState(2, SowingStateType::Harvesting);
    app.Restart();
    ASSERT_EQ(Level().LandPlotConfigs().size(), 3u);
    EXPECT_EQ(Level().GetLandPlotConfig(1).DonatedCount(), 5);
    // A content update gave the level five plots: the three stored ones keep their prices, payments and
    // stages; the two new ones start afresh at their authored price.
    std::vector<PriceData> five(5, PriceData(CurrencyType::Money, 99.7f));
    // All five authored prices are 99.7, so a stored plot that wrongly took the new price would
    // show 99 instead of its 10, 20 or 30. The fraction is cut, not rounded: the new plots cost
    // 99.
    Level().Prepare(five);
    ASSERT_EQ(Level().LandPlotConfigs().size(), 5u);
    // The arguments are the index, the price, the amount paid and the stage.
    EXPECT_EQ(Level().GetLandPlotConfig(0), LandPlotConfig(0, 10, 0, std::nullopt));
    EXPECT_EQ(Level().GetLandPlotConfig(1), LandPlotConfig(1, 20, 5, std::nullopt));
    EXPECT_EQ(Level().GetLandPlotConfig(2), LandPlotConfig(2, 30, 0, SowingStateType::Harvesting));
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(Level().GetLandPlotConfig(i), LandPlotConfig(i, 99, 0, std::nullopt)) << i;
    app.Restart();
    EXPECT_EQ(Level().LandPlotConfigs().size(), 5u);
}

TEST_F(ProfileTest, TheLastStageOfAFieldSurvivesARestart) {
    Level().Prepare(std::vector<PriceData>(3, PriceData(CurrencyType::Money, 10)));
    Level().SetPlantingState(2, SowingStateType::Irrigating);
    app.Restart();
    EXPECT_EQ(Level().GetLandPlotConfig(2).SowingStateType(), SowingStateType::Irrigating);
    // A field whose stage was never set comes back with no stage at all, not with the first one of
    // the enum.
    EXPECT_EQ(Level().GetLandPlotConfig(1).SowingStateType(), std::nullopt);
}

TEST_F(ProfileTest, ResetForgetsThePlotsOfTheLevel) {
    Level().Prepare(std::vector<PriceData>(2, PriceData(CurrencyType::Money, 10)));
    Level().TryPurchaseLandPlot(0, 10);
    Level().Reset();
    EXPECT_TRUE(Level().LandPlotConfigs().empty());
    // The stored document is emptied at once, without waiting for shutdown, and looks as it does
    // on a first start.
    EXPECT_EQ(Stored(kLevel), "{\n  \"PlantingFieldConfigs\": []\n}");
}

TEST_F(ProfileTest, AnIndexOutsideTheListIsTheCallersError) {
    // With one plot, 0 is the only valid index. The calls below try one past the end, a negative
    // index and one far outside, and each of the four methods has to refuse with out_of_range.
    Level().Prepare({PriceData(CurrencyType::Money, 10)});
    EXPECT_THROW(Level().GetLandPlotConfig(1), std::out_of_range);
    EXPECT_THROW(Level().TryPurchaseLandPlot(-1, 5), std::out_of_range);
    EXPECT_THROW(Level().IsLandPlotPurchased(7), std::out_of_range);
    EXPECT_THROW(Level().SetPlantingState(1, SowingStateType::Planting), std::out_of_range);
}

// ---- level index and tutorial

TEST_F(ProfileTest, ANegativeLevelIndexIsStoredAsZero) {
    IProgressData& progress = app.Get<IProgressData>();
    progress.SetLevelIndex(4);
    EXPECT_EQ(Stored(kProgress), "{\n  \"LevelIndex\": 4\n}");
    progress.SetLevelIndex(-3);
    EXPECT_EQ(progress.LevelIndex(), 0);
    EXPECT_EQ(Stored(kProgress), "{\n  \"LevelIndex\": 0\n}");
    // Set to 4 again so that the check after the restart cannot pass by chance: 0 is also what a
    // fresh profile holds.
    progress.SetLevelIndex(4);
    app.Restart();
    // Resolved anew, because the reference taken above belongs to the container that the restart
    // destroyed.
    EXPECT_EQ(app.Get<IProgressData>().LevelIndex(), 4);
}

TEST_F(ProfileTest, AStoredNegativeLevelIndexIsReadAsZero) {
    app.Stop();
    {
        engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
        store.SetText(kProgress, "{\"LevelIndex\": -3}");
    }
    app.Start();
    EXPECT_EQ(app.Get<IProgressData>().LevelIndex(), 0);
    // The corrected value is already in the store although the test changed nothing after Start,
    // so start-up itself writes the repaired document back.
    EXPECT_EQ(Stored(kProgress), "{\n  \"LevelIndex\": 0\n}");
}

TEST_F(ProfileTest, AFinishedTutorialStaysFinished) {
    ITutorialData& tutorial = app.Get<ITutorialData>();
    EXPECT_FALSE(tutorial.IsCompleted());
    EXPECT_EQ(tutorial.Step().Value(), TutorialStep::Start);
    tutorial.SetupStep(TutorialStep::UpgradeMachine);
    // Steps are stored by number, 7 here and 100 for Finish, unlike the upgrades, which are stored
    // by name. Renumbering the enum would change the meaning of saved tutorials.
    EXPECT_EQ(Stored(kTutorial), "{\n  \"Step\": 7\n}");
    tutorial.SetupStep(TutorialStep::Finish);
    app.Restart();
    EXPECT_TRUE(app.Get<ITutorialData>().IsCompleted());
    EXPECT_EQ(Stored(kTutorial), "{\n  \"Step\": 100\n}");
}

TEST_F(ProfileTest, SettingTheSameStepAgainWritesNothing) {
    ITutorialData& tutorial = app.Get<ITutorialData>();
    tutorial.SetupStep(TutorialStep::BuyField);
    // Taking the document away after the first SetupStep means that any write by the second one
    // would bring it back.
    app.Get<engine::KeyValueStore>().Remove(kTutorial);
    int notified = 0;
    engine::Subscription watch = tutorial.Step().Subscribe([&](const TutorialStep&) { ++notified; });
    tutorial.SetupStep(TutorialStep::BuyField);
    EXPECT_EQ(notified, 1); // only the current value, at subscription
    EXPECT_FALSE(app.Get<engine::KeyValueStore>().HasKey(kTutorial));
}

// ---- the store underneath

TEST_F(ProfileTest, WipingTheStoreKeepsTheRecordsInMemoryAndTheNextChangeWritesThemAgain) {
    User().SpendCurrency(CurrencyType::Money, 1000);
    app.Get<IProgressData>().SetLevelIndex(2);
    // Only the store is emptied. The balance in memory is still 5000 - 1000 = 4000, so the next
    // spend of 1 writes 3999 and not a fresh 4999.
    ASSERT_TRUE(app.Get<engine::KeyValueStore>().DeleteAll());
    EXPECT_EQ(User().Money().Value(), 4000);
    User().SpendCurrency(CurrencyType::Money, 1);
    EXPECT_NE(Stored(kUser).find("\"MoneyCount\": 3999"), std::string::npos);
    // Each object writes its own document only: the spend restored the user's, while the level
    // index stays absent until its own next save.
    EXPECT_EQ(Stored(kProgress), "(none)");
    app.Stop(); // every profile object saves at shutdown
    // Opened after Stop, so it reads what shutdown left on disk. The level index 2 set before the
    // wipe must be there again.
    engine::KeyValueStore store(dir.Path() / "profile.sqlite3");
    EXPECT_EQ(store.GetText(kProgress), "{\n  \"LevelIndex\": 2\n}");
    EXPECT_TRUE(store.HasKey(kLevel));
    EXPECT_TRUE(store.HasKey(kTutorial));
}

TEST(ProfileInstall, AForeignFileIsMovedAsideNotOverwritten) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.Path() / "profile.sqlite3";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // InstallProfile opens it.
    std::ofstream(file) << "not a database";
    engine::Container container;
    testing_support::LogCapture log;
    // The container is never started and no fakes are bound: the install step alone has to notice
    // the foreign file and move it aside.
    InstallProfile(container, dir.Path());
    EXPECT_TRUE(log.Contains(file.string())) << "the warning names the file";
    std::ifstream in(file.string() + ".damaged-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a database");
}

} // namespace
