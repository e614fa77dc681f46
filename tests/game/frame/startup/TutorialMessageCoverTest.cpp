// The tutorial's message and the popups of the shipped interface on a phone's screen: the message stands
// where the market's header and the upgrade garage's panel do, so while a popup is open it steps aside (it
// covered "MARKET" on the selling step); an instruction given meanwhile waits under the popup, and when
// the popup closes the message shows again, whole.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/ui/UIKeys.h"
#include "game/ui/UISystem.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UpgradePopup.h"
#include "tests/game/frame/startup/ScreenLayout.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace furrow;

namespace {

using startup_test::Overlap;
using startup_test::RectOf;
using startup_test::ScreenRect;

class TutorialMessageCover : public ::testing::Test {
protected:
    TutorialMessageCover() {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        game = std::make_unique<Game>(options);
        game->Loop().SetFixedFrameDelta(0.1f);
        game->Boot();
        Frames(300);
        game->Container().Resolve<LevelFlowController>().Start();
        Frames(10); // the first step's message has come in
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->Loop().Tick(0);
            LayOut();
        }
    }
    // The canvases on a 540×960 phone, as the window gives them.
    void LayOut() { startup_test::LayOutCanvases(*game, {540, 960}); }
    UITutorialMessage& Message() {
        auto* message = game->Scenes().PersistentScene().FindComponent<UITutorialMessage>(true);
        EXPECT_NE(message, nullptr);
        return *message;
    }
    engine::SceneObject& MessagePanel() { return *Message().Object().Find("Panel"); }
    UISystem& Ui() { return game->Container().Resolve<UISystem>(); }

    testing_support::TempDir data;
    std::unique_ptr<Game> game;
};

} // namespace

TEST_F(TutorialMessageCover, WhileAPopupIsOpenTheMessageStepsAsideAndComesBackWhenItCloses) {
    ASSERT_EQ(game->FatalError(), "");
    ASSERT_TRUE(MessagePanel().ActiveInHierarchy()) << "the first step's instruction shows";
    const std::string instruction = Message().Text();
    const ScreenRect message = RectOf(MessagePanel());

    struct Case {
        const char* popup;
        const char* piece; // of the popup, where the message stands
        std::function<void()> open;
    } cases[] = {
        {"MerchantPopup", "Panel/Title",
         [&] {
             Ui().ShowWindow<MerchantPopup>(
                 {{UIKeys::MerchantHarvestTypesData, std::vector{HarvestType::Wheat}}});
         }},
        {"UpgradePopup", "Panel", [&] { Ui().ShowWindow<UpgradePopup>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        c.open();
        Frames(10);
        engine::SceneObject* header = Ui().Current()->Object().Find(c.piece);
        ASSERT_NE(header, nullptr);
        ASSERT_TRUE(header->ActiveInHierarchy());
        ASSERT_TRUE(Overlap(message, RectOf(*header))) << "the popup stands where the message does";
        EXPECT_FALSE(MessagePanel().ActiveInHierarchy() && Overlap(RectOf(MessagePanel()), RectOf(*header)))
            << "the message is not drawn over the popup";
        EXPECT_TRUE(Message().IsCoveredByPopup());

        Ui().ReturnToPreviousWindow();
        Frames(10);
        EXPECT_FALSE(Message().IsCoveredByPopup());
        EXPECT_TRUE(MessagePanel().ActiveInHierarchy()) << "back when the popup has closed";
        EXPECT_EQ(Message().Text(), instruction);
    }

    // The tutorial moves on while the market is open: the new instruction waits under it.
    Ui().ShowWindow<MerchantPopup>({{UIKeys::MerchantHarvestTypesData, std::vector{HarvestType::Wheat}}});
    Frames(10);
    Message().Show("Stand in the garage's area to upgrade your tractor", false);
    Frames(1);
    EXPECT_FALSE(MessagePanel().ActiveInHierarchy());
    Ui().ReturnToPreviousWindow();
    Frames(10);
    EXPECT_TRUE(MessagePanel().ActiveInHierarchy());
    EXPECT_EQ(Message().Text(), "Stand in the garage's area to upgrade your tractor");
    const ScreenRect back = RectOf(MessagePanel());
    EXPECT_NEAR(back.right - back.left, message.right - message.left, 1) << "whole again, not mid-way in";
}
