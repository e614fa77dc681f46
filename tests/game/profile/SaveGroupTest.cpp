// Saves grouped into one write: the wallet and a plot's payment reach the file together when the group
// ends, nothing of them before; a group the store refuses (another writer holds it) keeps both documents for
// the next save.
#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "game/frame/ILevelData.h"
#include "game/profile/IUser.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/Storage.h"
#include "game/profile/UserStorageData.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using namespace furrow;

namespace {

// The two figures that must move together: the wallet's money and the amount paid into plot 0.
struct Stored {
    int money;
    int paid;
};

// Opens a connection of its own, so it sees just what has been committed to the file and not what
// the app still holds back. Both documents must already be stored, and the level must have a plot,
// because the optional is dereferenced and at(0) throws on an empty list.
Stored Read(const std::filesystem::path& dir) {
    engine::KeyValueStore store(dir / "profile.sqlite3");
    const auto user = engine::ReadRecord<UserStorageData>(
        engine::ParseJson(*store.GetText(UserStorageData::FullTypeName)), "");
    const auto level = engine::ReadRecord<LevelDataStorageData>(
        engine::ParseJson(*store.GetText("Project.Meta.LevelData.LevelDataStorageData")), "");
    return {user.MoneyCount, level.PlantingFieldConfigs.at(0).DonatedCount()};
}

// The group lasts until this function returns, so both changes are written when its destructor
// runs. The caller may read the file only after that.
void Pay(profile_test::ProfileApp& app, int amount) {
    const Storage::Group portion(&app.Get<Storage>());
    app.Get<IUser>().SpendCurrency(CurrencyType::Money, amount);
    // The money is already spent in memory here, but the file must still show the starting 5000.
    EXPECT_EQ(Read(app.Get<Storage>().Store().File().parent_path()).money, 5000 - 0) << "written early";
    app.Get<ILevelData>().TryPurchaseLandPlot(0, amount);
}

} // namespace

TEST(SaveGroup, TheWalletAndThePlotAreWrittenTogetherWhenTheGroupEnds) {
    testing_support::TempDir dir;
    profile_test::ProfileApp app(dir.Path());
    app.Get<ILevelData>().Prepare({PriceData(CurrencyType::Money, 1000)});
    Pay(app, 120);
    const Stored stored = Read(dir.Path());
    // 5000 at the start less the 120 paid.
    EXPECT_EQ(stored.money, 4880);
    EXPECT_EQ(stored.paid, 120);
}

TEST(SaveGroup, AGroupTheStoreRefusesKeepsBothDocumentsForTheNextSave) {
    testing_support::TempDir dir;
    profile_test::ProfileApp app(dir.Path());
    app.Get<ILevelData>().Prepare({PriceData(CurrencyType::Money, 1000)});
    engine::KeyValueStore& store = app.Get<Storage>().Store();
    // Makes the refused write give up after 20 milliseconds, which keeps the test short.
    store.SetBusyTimeout(20);
    testing_support::LogCapture log;
    auto other = std::make_unique<engine::KeyValueStore>(store.File()); // holds the write lock
    ASSERT_TRUE(other->BeginTransaction());
    {
        // The inner block ends the group while the other connection still holds the lock, so the
        // write is refused.
        const Storage::Group portion(&app.Get<Storage>());
        app.Get<IUser>().SpendCurrency(CurrencyType::Money, 120);
        app.Get<ILevelData>().TryPurchaseLandPlot(0, 120);
    }
    // One waiting write for each document, the user's and the level's.
    EXPECT_EQ(app.Get<Storage>().PendingWrites(), 2u);
    EXPECT_EQ(app.overlay.shown.size(), 1u) << "the player is told once";
    // Destroying the other store closes its connection, which ends its transaction and frees the
    // lock.
    other.reset();
    // Both amounts are zero, so these calls change no figure. The 4880 and 120 read below can come
    // only from the payment the refused group kept.
    app.Get<IUser>().SpendCurrency(CurrencyType::Money, 0); // any later save
    app.Get<ILevelData>().TryPurchaseLandPlot(0, 0);
    EXPECT_EQ(app.Get<Storage>().PendingWrites(), 0u);
    const Stored stored = Read(dir.Path());
    EXPECT_EQ(stored.money, 4880);
    EXPECT_EQ(stored.paid, 120);
}
