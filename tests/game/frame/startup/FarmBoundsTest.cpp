// The farm's fence holds: a player who keeps the stick pushed towards it stops at the fence instead of
// walking off the edge of the world.
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace furrow;

namespace {

struct Push {
    const char* towards;
    engine::Vec2 drag; // screen pixels, y down
};

class FarmBounds : public ::testing::TestWithParam<Push> {};

TEST_P(FarmBounds, APlayerPushingTowardsTheFenceStopsAtIt) {
    testing_support::TempDir data;
    GameOptions options;
    options.contentDir = testing_support::ShippedContentDir();
    options.dataDir = data.Path();
    Game game(options);
    game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
    const engine::Vec2 screen(540, 960);
    engine::EventSystem events(game.Scenes());
    events.SetScreenSize(screen);
    engine::Input input;
    game.Boot();
    bool loaded = false;
    auto subscription =
        game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
    double now = 0;
    auto frame = [&] {
        events.Process(input);
        game.Loop().Tick(0);
        input.BeginFrame(now += 1.0 / 60.0);
    };
    for (int i = 0; i < 2000 && !loaded; ++i)
        frame();
    ASSERT_TRUE(loaded);
    for (int i = 0; i < 300; ++i) // the loading screen fades away
        frame();

    const engine::Vec2 anchor = screen * engine::Vec2(0.5f, 0.6f);
    input.PointerDown(1, engine::PointerKind::Touch, anchor);
    frame();
    input.PointerMove(1, anchor + GetParam().drag);
    for (int i = 0; i < 60 * 25; ++i)
        frame();

    PlayerController* player = game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    ASSERT_NE(player, nullptr);
    const engine::Vec3 at = player->GetTransform().Position();
    // The fence runs at x = ±20 and z = -24 / 36; the player's capsule keeps half a unit off it.
    EXPECT_GT(at.x, -20.0f) << GetParam().towards;
    EXPECT_LT(at.x, 20.0f) << GetParam().towards;
    EXPECT_GT(at.z, -24.0f) << GetParam().towards;
    EXPECT_LT(at.z, 36.0f) << GetParam().towards;
    // And it did get there: the push was not lost on the way.
    EXPECT_GT(std::abs(at.x) + std::abs(at.z - 6.0f), 17.0f)
        << GetParam().towards << " ended at " << at.x << ", " << at.z;
}

INSTANTIATE_TEST_SUITE_P(Tutorial, FarmBounds,
                         ::testing::Values(Push{"west", {-150, 0}}, Push{"east", {150, 0}},
                                           Push{"south", {0, 150}}));

} // namespace
