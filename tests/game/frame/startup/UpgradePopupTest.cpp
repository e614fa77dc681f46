// The upgrade popup of the shipped interface over the shipped catalogue: the tools tab first with its
// three panels, the tractor tab with one item, the tab marks following the wallet, "LVL {0}" and "MAX",
// purchases in money (the effect once per showing, none for the tractor), free and by advertisement,
// the advertisement reward button, and what a purchase changes in play (top speed, working width).
#include "game/ui/hud/UpgradePopup.h"
#include "engine/core/Scene.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/MachineAttachment.h"
#include "game/machines/PlayerController.h"
#include "game/machines/Tractor.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/IUser.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/CurrencySettings.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Boots a whole Game from a content folder and a temporary data folder, ticks its loop by hand,
// and works the upgrade popup by pressing its buttons in code. Tests open the popup, pick a tab,
// press a price or ad button, then read the result back from the widgets and from IUser, which
// hold the two ends of each purchase. The derived fixtures reuse all of it and vary what the
// constructor takes: the ad settings and the currency of the tractor's first upgrade. Both have to
// be settled before the Game is constructed, because they reach it through its options.
class UpgradePopups : public ::testing::Test {
protected:
    explicit UpgradePopups(OrvoSdkSettings sdk = {}, std::string tractorPrice = "")
        : game(Options(sdk, tractorPrice)) {
        // Run counts on this step: it turns seconds into ticks by multiplying by 10, so changing
        // one means changing the other.
        game.Loop().SetFixedFrameDelta(0.1f);
        game.Boot();
        // 300 ticks of startup pass before a test opens anything.
        Run(30);
    }
    // The shipped content, or a copy whose tractor level 1 is priced in `tractorPrice`.
    GameOptions Options(OrvoSdkSettings sdk, const std::string& tractorPrice) {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        // An empty price runs on the shipped folder itself; any other price is written into a
        // copy, so the shipped catalogue is not changed.
        if (!tractorPrice.empty()) {
            std::filesystem::copy(options.contentDir, content.Path(),
                                  std::filesystem::copy_options::recursive);
            const std::filesystem::path file = content.Path() / "settings" / "UpgradeSettings.json";
            std::ifstream in(file);
            // The whole file is in memory before the output stream below truncates the same path.
            engine::Json catalogue = engine::ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
            // Entry 1 of the first machine holds the price of going from level 0 to level 1. The
            // whole PriceData object is replaced, so no money amount is left beside the new
            // currency.
            catalogue["_upgradeMachineConfigs"][0]["LevelConfigs"][1]["PriceData"] = {
                {"_currencyType", tractorPrice}};
            // The unnamed stream is destroyed at the end of this statement, which flushes and
            // closes the file before the Game is built from it.
            std::ofstream(file) << catalogue.dump(2);
            options.contentDir = content.Path();
        }
        options.dataDir = data.Path();
        // Overrides whatever delay the caller passed. Half a second is five ticks: long enough to
        // check the state right after a press, and well inside the Run(1) that the ad tests wait.
        sdk.RewardedDelay = 0.5f;
        options.services.sdkSettings = sdk;
        return options;
    }
    // Runs whole ticks and rounds a part of one up: 0.5 gives 5 ticks, 0.25 gives 3.
    void Run(float seconds) {
        for (int i = 0; i < seconds * 10; ++i)
            game.Loop().Tick(0);
    }
    IUser& User() { return game.Container().Resolve<IUser>(); }
    int Money() { return User().Money().Value(); }
    // Replaces the balance instead of adding to it. The amount is set first, so whatever reacts to
    // the zero spend already reads the new value.
    void SetMoney(int money) {
        User().GetCurrencyProperty(CurrencyType::Money).Set(money);
        User().SpendCurrency(CurrencyType::Money, 0); // what a change of the wallet tells the open windows
    }
    UpgradePopup& Open() {
        UISystem& ui = game.Container().Resolve<UISystem>();
        ui.ShowWindow<UpgradePopup>();
        // One tick passes between showing the window and asking for the current one.
        game.Loop().Tick(0);
        auto* popup = dynamic_cast<UpgradePopup*>(ui.Current());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Finds the tab by its type, not its position. A missing tab throws, since there is no
    // reference to return, and the test fails there.
    UIUpgradeCategoryButton& Tab(UpgradePopup& popup, UpgradeType type) {
        for (const auto& tab : popup.CategoryButtons())
            if (tab->Type() == type)
                return *tab.Get();
        throw std::logic_error("no tab");
    }
    // Writes the visible part of the popup as one line per active category, such as "Planting:
    // icon_seeder LVL 1 1.5K". Hidden categories and items are left out, and an item whose price
    // button is hidden ends in "-", so one comparison checks panels, levels and prices together.
    std::vector<std::string> Shown(UpgradePopup& popup) {
        std::vector<std::string> shown;
        for (const auto& category : popup.Categories()) {
            if (!category->Object().ActiveSelf())
                continue;
            std::string panel = category->CategoryLabel()->GetText() + ":";
            for (const auto& item : category->Items())
                if (item->Object().ActiveSelf())
                    panel += " " + item->IconName() + " " + item->LvlLabel()->GetText() + " " +
                             (item->PriceButton()->Object().ActiveSelf()
                                  ? item->PriceButton()->CurrencyElement()->CurrencyLabel()->GetText()
                                  : "-");
            shown.push_back(panel);
        }
        return shown;
    }
    // The index means whatever the selected tab has put there: category 0 gives the seeder on the
    // tools tab and the tractor on the machine tab. Press the tab before calling this.
    UIUpgradeItem& Item(UpgradePopup& popup, size_t category) {
        return *popup.Categories()[category]->Items()[0];
    }
    // Presses the button without checking that anything was bought; a refused purchase looks the
    // same here, and one paid by an ad completes some ticks later.
    void Buy(UIUpgradeItem& item) { item.PriceButton()->Button()->Press(); }

    // Both folders must stay declared above the game: its initializer calls Options, which uses
    // their paths, and members are built in declaration order. On the way out the game is
    // destroyed before them.
    testing_support::TempDir data;
    testing_support::TempDir content;
    Game game;
};

} // namespace

TEST_F(UpgradePopups, OpensOnTheToolsTabAndTheTractorTabShowsOneItem) {
    UpgradePopup& popup = Open();
    // The popup holds five categories, but the tools tab shows three of them and the tractor tab
    // one; Shown skips the rest.
    ASSERT_EQ(popup.Categories().size(), 5u);
    EXPECT_EQ(popup.CurrentType(), UpgradeType::Attachment);
    // Levels count from 0 in the profile and from 1 on the label, so an unbought tool reads "LVL
    // 1".
    EXPECT_EQ(Shown(popup), (std::vector<std::string>{"Planting: icon_seeder LVL 1 1.5K",
                                                      "Irrigating: icon_sprinkler LVL 1 1.5K",
                                                      "Harvesting: icon_harvester LVL 1 2K"}));
    EXPECT_TRUE(Tab(popup, UpgradeType::Attachment).IsSelected());

    Tab(popup, UpgradeType::Machine).Button()->Press();
    EXPECT_EQ(popup.CurrentType(), UpgradeType::Machine);
    EXPECT_EQ(Shown(popup), (std::vector<std::string>{"Tractor: icon_tractor LVL 1 3K"}));
    EXPECT_TRUE(Tab(popup, UpgradeType::Machine).IsSelected());
    EXPECT_FALSE(Tab(popup, UpgradeType::Attachment).IsSelected());

    // The selected tab survives closing and opening again.
    game.Container().Resolve<UISystem>().ReturnToPreviousWindow();
    Run(1);
    EXPECT_EQ(Open().CurrentType(), UpgradeType::Machine);
}

TEST_F(UpgradePopups, AClickOnTheSelectedTabDoesNothing) {
    UpgradePopup& popup = Open();
    int clicks = 0;
    engine::Subscription heard =
        Tab(popup, UpgradeType::Attachment).Clicked().Subscribe([&](UpgradeType) { ++clicks; });
    Tab(popup, UpgradeType::Attachment).Button()->Press();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(popup.CurrentType(), UpgradeType::Attachment);
}

TEST_F(UpgradePopups, EachTabsMarkShowsWhileTheWalletCoversSomethingBelowItsTop) {
    UpgradePopup& popup = Open();
    struct Case {
        int money;
        bool tools, tractor;
    } cases[] = {{5000, true, true}, {2999, true, false}, {1499, false, false}, {3000, true, true}};
    // The limits are 1500 for the cheapest tool and 3000 for the tractor. 2999 and 1499 fall one
    // short of each, 3000 meets the price exactly, and coming after 1499 it also proves that the
    // marks come back on.
    for (const Case& c : cases) {
        SetMoney(c.money);
        EXPECT_EQ(Tab(popup, UpgradeType::Attachment).IsNotificationShown(), c.tools) << c.money;
        EXPECT_EQ(Tab(popup, UpgradeType::Machine).IsNotificationShown(), c.tractor) << c.money;
    }
    // The cheapest tool at its top: the others still light the mark.
    for (int i = 0; i < 3; ++i)
        User().Upgrade(AttachmentUpgradeType::PlantingSize);
    // Fixes the balance at exactly 1500 whatever the upgrades did to it, and makes the popup look
    // again. The sprinkler, still at level 0, costs just that.
    SetMoney(1500);
    EXPECT_TRUE(Tab(popup, UpgradeType::Attachment).IsNotificationShown());
    for (int i = 0; i < 3; ++i)
        User().Upgrade(AttachmentUpgradeType::IrrigatingSize);
    SetMoney(1500);
    EXPECT_FALSE(Tab(popup, UpgradeType::Attachment).IsNotificationShown()) << "the harvester costs 2K";
}

TEST_F(UpgradePopups, AnUnaffordablePriceIsGreyAndBuysNothing) {
    UpgradePopup& popup = Open();
    SetMoney(1000);
    UIUpgradeItem& seeder = Item(popup, 0);
    EXPECT_TRUE(seeder.PriceButton()->CurrencyElement()->IsGrey());
    Buy(seeder);
    EXPECT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::PlantingSize), 0);
    EXPECT_EQ(Money(), 1000);
    // Exactly the price is enough, and the item already on screen changes without the popup being
    // reopened.
    SetMoney(1500);
    EXPECT_FALSE(seeder.PriceButton()->CurrencyElement()->IsGrey());
}

TEST_F(UpgradePopups, ATopLevelShowsMaxItsMaxGroupsAndNoPrice) {
    UpgradePopup& popup = Open();
    // Enough for all three levels in a row; the assertion on level 3 below confirms it.
    SetMoney(20000);
    for (int i = 0; i < 3; ++i)
        Buy(Item(popup, 0));
    ASSERT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::PlantingSize), 3);
    UIUpgradeItem& seeder = Item(popup, 0);
    EXPECT_TRUE(seeder.IsMaxLevel());
    EXPECT_EQ(seeder.LvlLabel()->GetText(), "MAX");
    EXPECT_FALSE(seeder.PriceButton()->Object().ActiveSelf());
    ASSERT_FALSE(seeder.MaxLevelGroups().empty());
    for (const auto& group : seeder.MaxLevelGroups())
        EXPECT_TRUE(group->ActiveSelf());
    // Guards against groups that are simply active on every item.
    EXPECT_FALSE(Item(popup, 1).MaxLevelGroups()[0]->ActiveSelf()) << "the sprinkler is still at 0";
}

TEST_F(UpgradePopups, MoneyBuysTheLevelFirstAndPlaysTheEffectOncePerShowingOfIt) {
    UpgradePopup& popup = Open();
    UIUpgradeItem& seeder = Item(popup, 0);
    // No real level is -1, so the check below also fails if the wallet's signal never comes.
    int levelWhenPaid = -1;
    // Records the level at the moment the payment is announced. Reading 1 there means the level
    // was raised before listeners heard of the money.
    engine::Subscription paid = User().CurrencyChanged().Subscribe([&](CurrencyType, int) {
        levelWhenPaid = User().GetUpgradeLevel(AttachmentUpgradeType::PlantingSize);
    });
    Buy(seeder);
    EXPECT_EQ(levelWhenPaid, 1);
    // The profile starts with 5000 and the first seeder level costs 1500.
    EXPECT_EQ(Money(), 3500);
    EXPECT_EQ(seeder.LvlLabel()->GetText(), "LVL 2");
    EXPECT_EQ(seeder.PriceButton()->CurrencyElement()->CurrencyLabel()->GetText(), "4K");
    ASSERT_NE(seeder.UpgradeFx(), nullptr);
    EXPECT_TRUE(seeder.UpgradeFx()->ActiveSelf());

    // A second purchase while it shows does not start it again: it ends when the first would.
    Run(0.3f);
    // The 3500 left would not cover the second level's 4000.
    SetMoney(20000);
    Buy(seeder);
    EXPECT_EQ(User().GetUpgradeLevel(AttachmentUpgradeType::PlantingSize), 2);
    // Now 0.8 s have passed since the first purchase but 0.5 s since the second, so an effect
    // restarted by the second press would have had less time to run out.
    Run(0.5f);
    EXPECT_FALSE(seeder.UpgradeFx()->ActiveSelf()) << "shown past its lifetime";

    // The tractor's level plays none.
    Tab(popup, UpgradeType::Machine).Button()->Press();
    UIUpgradeItem& tractor = Item(popup, 0);
    Buy(tractor);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
    // The balance was reset to 20000 after the first purchase, so the seeder's second level and
    // the tractor's first are what it has paid for.
    EXPECT_EQ(Money(), 20000 - 4000 - 3000);
    EXPECT_FALSE(tractor.UpgradeFx()->ActiveSelf());
}

namespace {
// Swaps the base constructor's arguments so that a fixture names its currency first and passes ad
// settings when it needs them. Any currency given here makes the base work on a copy of the
// content.
class PricedTractor : public UpgradePopups {
protected:
    explicit PricedTractor(const char* currency, OrvoSdkSettings sdk = {}) : UpgradePopups(sdk, currency) {}
};
class FreeTractor : public PricedTractor {
protected:
    FreeTractor() : PricedTractor("Free") {}
};
class AdTractor : public PricedTractor {
protected:
    AdTractor() : PricedTractor("Ads") {}
};
class AdTractorWithoutFill : public PricedTractor {
protected:
    // Static because it runs while the base class's arguments are being evaluated, before there is
    // an object to call it on.
    static OrvoSdkSettings NoFill() {
        OrvoSdkSettings sdk;
        sdk.RewardedAvailable = false;
        return sdk;
    }
    AdTractorWithoutFill() : PricedTractor("Ads", NoFill()) {}
};
} // namespace

TEST_F(FreeTractor, AFreeLevelIsRaisedWithoutTouchingTheMoney) {
    UpgradePopup& popup = Open();
    Tab(popup, UpgradeType::Machine).Button()->Press();
    UIUpgradeItem& tractor = Item(popup, 0);
    EXPECT_TRUE(tractor.PriceButton()->CurrencyElement()->FreeGroup()->ActiveSelf());
    // The two groups stand in for each other: a free price must also hide the money amount.
    EXPECT_FALSE(tractor.PriceButton()->CurrencyElement()->CurrencyGroup()->ActiveSelf());
    Buy(tractor);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(tractor.LvlLabel()->GetText(), "LVL 2") << "the zero spend refreshed the popup";
}

TEST_F(UpgradePopups, ABoughtLevelChangesThePlayersMachine) {
    PlayerController& player = *game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    Tractor* tractor = player.Object().GetScene().FindComponent<Tractor>(true);
    ASSERT_NE(tractor, nullptr);
    // Taken before buying, so that the 7.2 below can be put down to the purchase.
    EXPECT_FLOAT_EQ(tractor->MaxSpeed(), 6.0f);
    UpgradePopup& popup = Open();
    // The starting 5000 covers both purchases, 1500 and 3000, so no money is set here.
    Buy(Item(popup, 0)); // the seeder
    Tab(popup, UpgradeType::Machine).Button()->Press();
    Buy(Item(popup, 0));
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);

    // Bought on foot, felt once in the tractor.
    player.CharacterController().ChangeState(CharacterControllerType::Machine);
    Run(0.5f);
    EXPECT_FLOAT_EQ(tractor->MaxSpeed(), 7.2f);
    MachineAttachment* seeder = nullptr;
    // The player carries several attachments; both the planting type and the player flag must
    // match.
    for (MachineAttachment* attachment : player.Object().GetComponentsInChildren<MachineAttachment>(true))
        if (attachment->MachineAttachmentType() == MachineAttachmentType::Planting && attachment->IsPlayer())
            seeder = attachment;
    ASSERT_NE(seeder, nullptr);
    // Entry 1, the width for level 1, is read below.
    ASSERT_GE(seeder->SizeUpgradeConfigs().size(), 2u);
    EXPECT_FLOAT_EQ(seeder->BoxCollider()->Size().x, seeder->SizeUpgradeConfigs()[1].XColliderSize);
    // If both entries had the same width, the check above would pass without any upgrade.
    EXPECT_GT(seeder->SizeUpgradeConfigs()[1].XColliderSize, seeder->SizeUpgradeConfigs()[0].XColliderSize);
}

TEST_F(UpgradePopups, TheAdButtonShowsTheRewardAndGrantsItOnceTheAdIsWatched) {
    UpgradePopup& popup = Open();
    EXPECT_EQ(popup.AdsRewardLabel()->GetText(), "+500");
    popup.AdsButton()->Press();
    // No tick has run since the press, so the ad cannot have finished yet.
    EXPECT_EQ(Money(), 5000) << "granted before the video ended";
    Run(1);
    EXPECT_EQ(Money(), 5500);
}

namespace {

class FailedAds : public UpgradePopups {
protected:
    static OrvoSdkSettings Failing() {
        OrvoSdkSettings sdk;
        sdk.RewardedAnswer = OrvoAdAnswer::ShowFailed;
        return sdk;
    }
    FailedAds() : UpgradePopups(Failing()) {}
};

} // namespace

TEST_F(FailedAds, AFailedAdGrantsNothing) {
    UpgradePopup& popup = Open();
    popup.AdsButton()->Press();
    // Waits past the ad's half second, so that a late reward would show up too.
    Run(1);
    EXPECT_EQ(Money(), 5000);
}

TEST_F(AdTractorWithoutFill, WithoutAnAdTheRewardAndAnAdPricedLevelStayUnpaidAndTheButtonSaysSo) {
    UpgradePopup& popup = Open();
    // Pressed first so that the single wait below covers both the reward and the tractor's ad
    // price.
    popup.AdsButton()->Press();
    Tab(popup, UpgradeType::Machine).Button()->Press();
    UICurrencyElement& price = *Item(popup, 0).PriceButton()->CurrencyElement();
    EXPECT_TRUE(price.AdsGroup()->ActiveSelf());
    EXPECT_TRUE(price.AdsUnavailable()->ActiveSelf());
    EXPECT_FALSE(price.AdsAvailable()->ActiveSelf());
    Buy(Item(popup, 0));
    Run(1);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 0);
}

TEST_F(AdTractor, AnAdPricedLevelIsBoughtWhenItsAdHasBeenWatched) {
    UpgradePopup& popup = Open();
    Tab(popup, UpgradeType::Machine).Button()->Press();
    UICurrencyElement& price = *Item(popup, 0).PriceButton()->CurrencyElement();
    game.Loop().Tick(0);
    EXPECT_TRUE(price.AdsAvailable()->ActiveSelf());
    Buy(Item(popup, 0));
    // The press only starts the ad; the level is raised once the delay has run out in the next
    // second.
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 0);
    Run(1);
    EXPECT_EQ(User().GetUpgradeLevel(MachineType::Tractor), 1);
    // An ad price takes nothing from the wallet.
    EXPECT_EQ(Money(), 5000);
}
