// The shipped farm's camera zones switch the rig's framing as the player walks between them with the
// stick: from the fields into the farm base (the buildings' framing), back onto the fields on foot (the
// close framing of the farmer, with the fields zone's event for the tutorial), and out again. Each step
// changes the framing shown.
#include "game/buildings/CameraZones.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/CameraController.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Thumb.h"

#include <gtest/gtest.h>

#include <string>

using namespace furrow;

namespace {

constexpr float kZoneFrame = 1.0f / 60.0f;

template <class T>
T* FindInScenes(Game& game) {
    for (size_t i = 0; i < game.Scenes().SceneCount(); ++i)
        if (T* found = game.Scenes().SceneAt(i).FindComponent<T>())
            return found;
    return nullptr;
}

TEST(CameraZones, WalkingBetweenTheFarmBaseAndTheFieldsSwitchesTheShippedRigsFraming) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    game.Loop().SetFixedFrameDelta(kZoneFrame);
    engine::RenderResources resources;
    engine::RenderWorld world(resources, &game.Scenes());
    engine::EventSystem events(game.Scenes());
    events.SetScreenSize({540, 960});
    engine::Input input;
    game.Boot();
    autoplay::Thumb thumb(game);
    double now = 0;
    // The thumb's touches of a frame go in between the platform's events and the UI's routing.
    auto frame = [&](engine::Vec2 steer = engine::Vec2(0)) {
        input.BeginFrame(now += kZoneFrame);
        if (steer != engine::Vec2(0))
            thumb.Steer(input, steer);
        else
            thumb.Lift(input);
        events.Process(input);
        game.Loop().Tick(0);
    };
    bool loaded = false;
    auto onLoaded =
        game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
    for (int i = 0; i < 3000 && !loaded; ++i)
        frame();
    ASSERT_TRUE(loaded);
    for (int i = 0; i < 300; ++i) // the loading screen fades away
        frame();
    PlayerController* player = game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    CameraController* camera = FindInScenes<CameraController>(game);
    FieldsArea* fields = FindInScenes<FieldsArea>(game);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(FindInScenes<FarmBaseArea>(game), nullptr);
    int fieldsEntered = 0;
    auto onFields = fields->Interacted().Subscribe([&] { ++fieldsEntered; });
    auto shown = [&] {
        return camera->Object().GetComponent<engine::AnimatorComponent>()->GetAnimator()->CurrentStateName();
    };

    // The player starts on the fields zone's edge, by the first field.
    EXPECT_EQ(shown(), "Idle_Character");
    struct Walk {
        const char* to;
        engine::Vec2 at; // x and z on the ground, along the middle road
        const char* framing;
        int fieldsEntered; // so far
    } walks[] = {
        {"into the farm base", {0, 14}, "FarmBase", 0},
        {"onto the fields on foot", {0, 4}, "Idle_Character", 1},
        {"into the farm base again", {0, 14}, "FarmBase", 1},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.to);
        for (int i = 0; i < 60 * 30; ++i) {
            const engine::Vec3 p = player->GetTransform().Position();
            const engine::Vec2 d = walk.at - engine::Vec2(p.x, p.z);
            if (glm::length(d) < 0.4f)
                break;
            frame(d);
        }
        const engine::Vec3 p = player->GetTransform().Position();
        ASSERT_LT(glm::length(walk.at - engine::Vec2(p.x, p.z)), 0.4f) << "stuck at " << p.x << ", " << p.z;
        for (int i = 0; i < 60 * 2; ++i) // the blend runs out
            frame();
        EXPECT_EQ(shown(), walk.framing);
        EXPECT_EQ(fieldsEntered, walk.fieldsEntered);
    }
    game.Shutdown();
}

} // namespace
