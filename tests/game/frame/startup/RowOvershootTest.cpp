// A row's end on the shipped tutorial farm: the tractor that overshoots the last tile by one tile is
// still on the field, so the player stays in it; driving well off the field puts the farmer on foot.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h" // Button.h needs it complete

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/startup/Game.h"
#include "game/machines/PlayerController.h"
#include "game/ui/hud/ChangeCharacterButton.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Thumb.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace furrow;
using engine::Vec2;

namespace {

class TutorialFarm {
public:
    static GameOptions Options(const testing_support::TempDir& data) {
        GameOptions options;
        options.contentDir = testing_support::ShippedContentDir();
        options.dataDir = data.Path();
        return options;
    }
    TutorialFarm() {
        game.Loop().SetFixedFrameDelta(1.0f / 60.0f);
        events.SetScreenSize({540, 960});
        game.Boot();
    }

    void Frame() {
        events.Process(input);
        game.Loop().Tick(0);
        input.BeginFrame(now += 1.0 / 60.0);
    }
    PlayerController& Player() {
        return *game.Container().Resolve<GlobalData>().PlayerController().Value().Get();
    }
    Vec2 At() {
        const engine::Vec3 p = Player().GetTransform().Position();
        return {p.x, p.z};
    }
    bool InTractor() {
        const ICharacterState* body = Player().CharacterController().CurrentState().Value();
        return body && body->CharacterControllerType() == CharacterControllerType::Machine;
    }
    PlantingField* OnField() { return game.Container().Resolve<GlobalData>().PlantingField().Value().Get(); }
    // Steers toward `target` until within `near`, at most `seconds` of game time; the stick is lifted after.
    bool DriveTo(Vec2 target, float near, float seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (glm::length(target - At()) < near) {
                thumb.Lift(input);
                return true;
            }
            thumb.Steer(input, target - At());
            Frame();
        }
        thumb.Lift(input);
        return false;
    }

    testing_support::TempDir data;
    GameOptions options = Options(data);
    Game game{options};
    engine::EventSystem events{game.Scenes()};
    engine::Input input;
    autoplay::Thumb thumb{game};
    double now = 0;
};

TEST(RowOvershoot, OneTilePastARowKeepsTheTractorWellOffTheFieldIsOnFoot) {
    TutorialFarm farm;
    bool loaded = false;
    auto subscription =
        farm.game.Container().Resolve<LevelFlowController>().Loaded().Subscribe([&] { loaded = true; });
    for (int i = 0; i < 2000 && !loaded; ++i)
        farm.Frame();
    ASSERT_TRUE(loaded);
    for (int i = 0; i < 300; ++i) // the loading screen fades away
        farm.Frame();

    // The first field, as a new player meets it once bought: the prepared one with the lowest index.
    auto& levelData = farm.game.Container().Resolve<ILevelData>();
    levelData.TryPurchaseLandPlot(0, levelData.GetLandPlotConfig(0).PurchasePrice());
    farm.Frame();
    PlantingField* field = nullptr;
    ChangeCharacterButton* button = nullptr;
    for (size_t i = 0; i < farm.game.Scenes().SceneCount(); ++i) {
        engine::Scene& scene = farm.game.Scenes().SceneAt(i);
        for (PlantingField* f : scene.FindComponents<PlantingField>())
            if (f->Index >= 0 && f->CurrentState().Value() && !f->SowingTiles.empty() &&
                (!field || f->Index < field->Index))
                field = f;
        if (!button)
            button = scene.FindComponent<ChangeCharacterButton>(true);
    }
    ASSERT_NE(field, nullptr);
    ASSERT_NE(button, nullptr);
    float west = 1e9f, rowZ = 0, centreX = 0;
    for (const SowingTile* tile : field->SowingTiles) {
        const engine::Vec3 p = tile->GetTransform().Position();
        centreX += p.x / static_cast<float>(field->SowingTiles.size());
        if (p.x < west) {
            west = p.x;
            rowZ = p.z;
        }
    }

    // On foot onto the field's middle, then into the tractor with the button.
    ASSERT_TRUE(farm.DriveTo({centreX, rowZ}, 0.5f, 30));
    for (int i = 0; i < 600 && !farm.InTractor(); ++i) {
        if (farm.OnField() == field && button->IsShown() && i % 20 == 0)
            if (const auto* rect = button->Button()->GetComponent<engine::RectTransform>())
                while (!farm.thumb.Tap(farm.input, *rect))
                    farm.Frame();
        farm.Frame();
    }
    ASSERT_TRUE(farm.InTractor()) << "the button did not put the player in the tractor";

    // Along the row and one tile past its last tile's outer edge.
    const Vec2 overshoot(west - 1.5f, rowZ);
    ASSERT_TRUE(farm.DriveTo(overshoot, 0.3f, 20)) << "at " << farm.At().x << ", " << farm.At().y;
    for (int i = 0; i < 60; ++i)
        farm.Frame();
    EXPECT_LT(farm.At().x, west - 1.0f) << "the tractor did reach past the row";
    EXPECT_EQ(farm.OnField(), field);
    EXPECT_TRUE(farm.InTractor()) << "one tile past the row's end, at x " << farm.At().x;

    // Well off the field on purpose: the tractor turns back into the farmer.
    ASSERT_TRUE(farm.DriveTo({west - 7.0f, rowZ}, 0.5f, 20)) << "at " << farm.At().x << ", " << farm.At().y;
    for (int i = 0; i < 60; ++i)
        farm.Frame();
    EXPECT_EQ(farm.OnField(), nullptr);
    EXPECT_FALSE(farm.InTractor());
}

} // namespace
