// The upgrade building on the shipped tutorial farm (its tutorial done), walked to with the thumb: stepping in swings the
// camera to the upgrade view, standing still opens the upgrade popup once per entry, and walking out
// brings the camera back to the farm base view.
#include "game/buildings/UpgradeBuilding.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"
#include "game/ui/CameraController.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/UpgradePopup.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Thumb.h"

#include <gtest/gtest.h>

using namespace furrow;
using engine::Vec2;

namespace {

class UpgradeFarm : public ::testing::Test {
protected:
    UpgradeFarm() {
        game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
        events.SetScreenSize({540, 960});
        game.Boot();
        // A farm past its tutorial, which otherwise keeps the building hidden until its upgrade step.
        game.Container().Resolve<ITutorialData>().SetupStep(TutorialStep::Finish);
        bool loaded = false;
        auto subscription =
            game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
        for (int i = 0; i < 2000 && !loaded; ++i)
            Frame();
        for (int i = 0; i < 300; ++i) // the loading screen fades away
            Frame();
    }
    static GameOptions Options(const testing_support::TempDir& data) {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        return options;
    }
    void Frame() {
        events.Process(input);
        game.Loop().Tick(0);
        input.BeginFrame(now += 1.0 / 60.0);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    PlayerController& Player() {
        return *game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    }
    Vec2 At() {
        const engine::Vec3 p = Player().GetTransform().Position();
        return {p.x, p.z};
    }
    bool WalkTo(Vec2 target, float seconds = 20) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (glm::length(target - At()) < 0.35f) {
                thumb.Lift(input);
                return true;
            }
            thumb.Steer(input, target - At());
            Frame();
        }
        thumb.Lift(input);
        return false;
    }
    std::string CameraState() {
        CameraController* camera = Player().Object().GetScene().FindComponent<CameraController>();
        const auto* rig = camera ? camera->Object().GetComponent<engine::AnimatorComponent>() : nullptr;
        return rig && rig->GetAnimator() ? rig->GetAnimator()->CurrentStateName() : "";
    }
    bool PopupOpen() {
        return dynamic_cast<UpgradePopup*>(game.Container().Resolve<UISystem>().Current()) != nullptr;
    }
    Vec2 Door() {
        UpgradeBuilding* building = Player().Object().GetScene().FindComponent<UpgradeBuilding>();
        EXPECT_NE(building, nullptr);
        const auto* box = building->Object().GetComponent<engine::BoxCollider>();
        const engine::Vec3 p = building->GetTransform().TransformPoint(box->Center());
        return {p.x, p.z};
    }

    testing_support::TempDir data;
    GameOptions options = Options(data);
    Game game{options};
    engine::EventSystem events{game.Scenes()};
    engine::Input input;
    autoplay::Thumb thumb{game};
    double now = 0;
};

} // namespace

TEST_F(UpgradeFarm, SteppingInShowsTheUpgradeViewStandingOpensThePopupOncePerEntry) {
    const Vec2 door = Door();
    ASSERT_TRUE(WalkTo({0, 10}));
    ASSERT_TRUE(WalkTo(door));
    EXPECT_FALSE(PopupOpen()) << "opened before the player stood still";
    Frames(90); // the rig's blend into the view
    EXPECT_EQ(CameraState(), "Upgrade");
    ASSERT_TRUE(PopupOpen());

    // Closed while still standing there, it stays closed.
    game.Container().Resolve<UISystem>().ReturnToPreviousWindow();
    Frames(120);
    EXPECT_FALSE(PopupOpen());

    ASSERT_TRUE(WalkTo({door.x + 6, 10}));
    Frames(90);
    EXPECT_EQ(CameraState(), "FarmBase");
    ASSERT_TRUE(WalkTo(door));
    Frames(60);
    EXPECT_TRUE(PopupOpen()) << "a new entry opens it again";
}
