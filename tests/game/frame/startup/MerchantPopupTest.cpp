// The merchant popup of the shipped interface: one row per crop the merchant buys, the rest hidden; a
// row's slider starts at half the carried count (whole numbers), selling takes that many and pays for
// them, selling nothing does nothing, sell-all pays each row, and the buttons are grey with nothing to
// sell. The sales of one visit, a sell-all of several crops or rows sold one after another, count up in
// one "+N" over the player instead of piling texts on each other; a sale after it has gone starts anew.
#include "game/ui/hud/MerchantPopup.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/GlobalData.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/InGameUISystem.h"
#include "game/ui/UIAnnouncer.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace furrow;

namespace {

class MerchantPopups : public ::testing::Test {
protected:
    MerchantPopups() : game(Options()) {
        game.Loop().SetFixedFrameDelta(0.1f);
        game.Boot();
        for (int i = 0; i < 300; ++i)
            game.Loop().Tick(0);
        player = game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    }
    GameOptions Options() {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        return options;
    }
    IHarvestBackpack& Store() { return *player->HarvestBackpack(); }
    int Money() { return game.Container().Resolve<IUser>().Money().Value(); }
    MerchantPopup& Open(std::vector<HarvestType> crops) {
        UISystem& ui = game.Container().Resolve<UISystem>();
        ui.ShowWindow<MerchantPopup>({{UIKeys::MerchantHarvestTypesData, crops}});
        game.Loop().Tick(0);
        auto* popup = dynamic_cast<MerchantPopup*>(ui.Current());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    UIHarvestSellItem& Row(MerchantPopup& popup, size_t i) { return *popup.SellItems().at(i).Get(); }
    // The floating texts on screen.
    std::vector<std::string> Texts() {
        std::vector<std::string> shown;
        for (size_t i = 0; i < game.Scenes().SceneCount(); ++i)
            if (const InGameUISystem* system = game.Scenes().SceneAt(i).FindComponent<InGameUISystem>())
                for (const auto& announcer : system->Announcers())
                    if (announcer && announcer->IsActive())
                        shown.push_back(announcer->Label()->GetText());
        return shown;
    }

    testing_support::TempDir data;
    Game game;
    PlayerController* player = nullptr;
};

} // namespace

TEST_F(MerchantPopups, RowsFollowTheMerchantsCropsAndTheSliderStartsAtHalf) {
    ASSERT_NE(player, nullptr);
    Store().Collect(HarvestType::Wheat, 7);
    MerchantPopup& popup = Open({HarvestType::Wheat, HarvestType::Corn});
    ASSERT_EQ(popup.SellItems().size(), 5u);
    std::vector<bool> shown;
    for (const auto& row : popup.SellItems())
        shown.push_back(row->Object().ActiveSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false}));

    UIHarvestSellItem& wheat = Row(popup, 0);
    EXPECT_FLOAT_EQ(wheat.Slider()->MaxValue(), 7);
    EXPECT_FLOAT_EQ(wheat.Slider()->Value(), 4); // 3.5 on a whole-number slider
    EXPECT_FALSE(wheat.IsSellGrey());
    EXPECT_TRUE(Row(popup, 1).IsSellGrey()); // no corn carried
    EXPECT_FALSE(popup.IsSellAllGrey());

    const int before = Money();
    wheat.SellButton()->Press();
    EXPECT_EQ(Store().GetCount(HarvestType::Wheat), 3);
    EXPECT_EQ(Money(), before + 4 * 10);
    EXPECT_FLOAT_EQ(wheat.Slider()->MaxValue(), 3);
    EXPECT_FLOAT_EQ(wheat.Slider()->Value(), 0);
    EXPECT_TRUE(wheat.IsSellGrey());

    // Nothing chosen: the sell button does nothing.
    wheat.SellButton()->Press();
    EXPECT_EQ(Store().GetCount(HarvestType::Wheat), 3);
    EXPECT_EQ(Money(), before + 40);
}

TEST_F(MerchantPopups, SellAllPaysEveryRowAndLeavesTheButtonsGrey) {
    ASSERT_NE(player, nullptr);
    Store().Collect(HarvestType::Wheat, 5);
    Store().Collect(HarvestType::Corn, 2);
    Store().Collect(HarvestType::Tomato, 9); // the merchant below does not buy tomatoes
    MerchantPopup& popup = Open({HarvestType::Wheat, HarvestType::Corn});
    const int before = Money();
    popup.SellAllButton()->Press();
    EXPECT_EQ(Money(), before + 5 * 10 + 2 * 16);
    EXPECT_EQ(Store().GetCount(HarvestType::Wheat), 0);
    EXPECT_EQ(Store().GetCount(HarvestType::Corn), 0);
    EXPECT_EQ(Store().GetCount(HarvestType::Tomato), 9);
    EXPECT_TRUE(popup.IsSellAllGrey());
    EXPECT_TRUE(Row(popup, 0).IsSellGrey());
    popup.SellAllButton()->Press();
    EXPECT_EQ(Money(), before + 82);
}

TEST_F(MerchantPopups, TheSalesOfOneVisitCountUpInOneText) {
    ASSERT_NE(player, nullptr);
    Store().Collect(HarvestType::Wheat, 6);
    Store().Collect(HarvestType::Corn, 4);
    MerchantPopup& popup = Open({HarvestType::Wheat, HarvestType::Corn});
    const int before = Money();
    Row(popup, 0).SellButton()->Press();
    game.Loop().Tick(0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+30"});
    Row(popup, 1).SellButton()->Press();
    game.Loop().Tick(0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+62"}) << "the second row's sale adds to the first's";
    popup.SellAllButton()->Press(); // the rest of both crops at once
    game.Loop().Tick(0);
    ASSERT_EQ(Money(), before + 6 * 10 + 4 * 16);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+124"});

    for (int i = 0; i < 15; ++i)
        game.Loop().Tick(0);
    EXPECT_TRUE(Texts().empty()) << "gone a second after the last sale";
    Store().Collect(HarvestType::Wheat, 3);
    game.Loop().Tick(0);
    popup.SellAllButton()->Press();
    game.Loop().Tick(0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+30"}) << "a sale after the text has gone starts anew";
}
