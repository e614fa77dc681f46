// The merchant's bubble on the shipped farm is a world button: the `sell` bot stops short of the
// merchant's area where the bubble shows, and its tap on the bubble — seen through the game camera,
// ahead of the stick's whole-screen pad — opens the merchant popup. Under the popup the bubble takes no
// touch, so a tap there reaches the popup.
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/Merchant.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/HeadlessPlay.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace furrow;

namespace {

class MerchantBubbleTaps : public ::testing::Test {
protected:
    // What the bot and the taps see needs no drawing.
    MerchantBubbleTaps() : play(testing_support::ShippedContentDir(), data.Path(), "sell", stdout, false) {}

    UIWorldMerchantBubble& Bubble() { return play.GetGame().Container().Resolve<UIWorldMerchantBubble>(); }
    UISystem& Ui() { return play.GetGame().Container().Resolve<UISystem>(); }
    // Where the game camera shows the middle of the bubble's button.
    engine::Vec2 ButtonOnScreen() {
        const auto* rect = Bubble().Button()->GetComponent<engine::RectTransform>();
        const auto* canvas = rect->Object().GetComponentInParent<engine::Canvas>();
        const std::optional<engine::UiCameraView> camera = canvas->EventCamera();
        EXPECT_TRUE(camera.has_value()) << "the bubble sees through the game camera";
        if (!camera)
            return engine::Vec2(-1);
        const auto corners = rect->WorldCorners();
        return engine::Vec2(camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f));
    }
    engine::SceneObject* TopAt(engine::Vec2 screen) { return play.Events().RaycastTop(screen).object.Get(); }
    // Whether the player stands in the merchant's trigger box (which opens the popup by itself).
    bool PlayerInMerchantArea() {
        Game& game = play.GetGame();
        const Merchant* merchant = nullptr;
        for (size_t i = 0; i < game.Scenes().SceneCount() && !merchant; ++i)
            merchant = game.Scenes().SceneAt(i).FindComponent<Merchant>();
        const auto* box = merchant ? merchant->Object().GetComponent<engine::BoxCollider>() : nullptr;
        const PlayerController* player =
            game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
        if (!box || !player)
            return true;
        const engine::Vec3 d =
            player->GetTransform().Position() - merchant->GetTransform().TransformPoint(box->Center());
        return std::abs(d.x) < box->Size().x * 0.5f && std::abs(d.z) < box->Size().z * 0.5f;
    }

    testing_support::TempDir data;
    autoplay::HeadlessPlay play;
};

} // namespace

TEST_F(MerchantBubbleTaps, TheBotsTapOnTheBubbleOpensThePopupAndThePopupThenTakesThatSpot) {
    ASSERT_NE(Bubble().Button(), nullptr) << "the shipped bubble carries a world button";
    ASSERT_TRUE(play.PlayUntil("tapping the merchant's bubble", 60 * 200));
    for (int i = 0; i < 3; ++i) // the bot waits a little before it taps
        play.Frame();
    ASSERT_TRUE(Bubble().IsShown());
    EXPECT_TRUE(Bubble().Button()->HasAction());
    EXPECT_FALSE(PlayerInMerchantArea());
    const engine::Vec2 at = ButtonOnScreen();
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 540);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 960);
    engine::SceneObject* top = TopAt(at);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, &Bubble().Button()->Object()) << "hit: " << top->Path();
    // The stick's pad lies under the whole screen; the bubble is hit ahead of it.
    bool padBelow = false;
    for (const engine::RaycastResult& hit : play.Events().RaycastAll(at))
        padBelow = padBelow || (hit.object && hit.object->GetComponent<JoystickController>());
    EXPECT_TRUE(padBelow);

    ASSERT_TRUE(play.PlayUntil("selling", 600)) << "the tap opened no popup";
    EXPECT_NE(dynamic_cast<MerchantPopup*>(Ui().Current()), nullptr);
    EXPECT_FALSE(PlayerInMerchantArea()) << "the popup came from the tap, not from the area";
    top = TopAt(ButtonOnScreen());
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top, &Bubble().Button()->Object()) << "under the popup the bubble takes no touch";
    EXPECT_NE(top->GetComponentInParent<MerchantPopup>(), nullptr) << "hit: " << top->Path();

    ASSERT_TRUE(play.PlayUntil("", 600));
    EXPECT_EQ(play.Bot().ExitCode(), 0);
}
