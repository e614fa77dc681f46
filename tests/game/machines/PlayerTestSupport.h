// A farm reduced to what the player needs: the frame loop with tasks and physics, the profile (a real
// user on disk), the settings the bodies read, a joystick driven by pointer calls as a thumb would, and
// a player built from a template the way content builds it.
#pragma once

#include "engine/anim/AnimatorComponent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"
#include "game/frame/GlobalData.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/Person.h"
#include "game/machines/PlayerController.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/machines/Tractor.h"
#include "game/machines/UpgradeSettings.h"
#include "game/support/ParticleSettings.h"
#include "game/support/PoolSettings.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/CameraController.h"
#include "game/ui/JoystickController.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace player_test {

using namespace engine;
using namespace furrow;

constexpr float kStep = 0.02f; // one physics step per frame

// The tuning the tests reason with.
constexpr float kWalkSpeed = 4.0f;
constexpr float kTractorSpeeds[] = {6.0f, 7.5f, 9.0f};
constexpr float kRoadBonus = 2.0f;
constexpr float kRoadTurnBonus = 1.0f;
constexpr float kFieldBonus = 0.5f;
constexpr float kFieldTurnBonus = 3.0f;
constexpr float kPlantingDelay = 0.4f;
constexpr float kIrrigatingDelay = 0.6f;
constexpr float kHarvestingDelay = 0.3f;

// A rest tween that counts how often it was started (the tractor resets, then plays it).
class CountingTween final : public BaseTweenController {
public:
    CountingTween() = default;
    CountingTween(const CountingTween&) = default;
    void Reset() override {
        ++resets;
        BaseTweenController::Reset();
    }
    int resets = 0;

protected:
    void Validate() override { CalculateMaxAnimation(); }
};

class PlayerWorld : public ::testing::Test {
protected:
    PlayerWorld();
    ~PlayerWorld() override;

    // Writes content/templates/<name>.json for this test.
    void WriteTemplate(const std::string& name, const std::string& json);
    // Instantiates the test player (or another template written to the content folder).
    PlayerController& SpawnPlayer(Vec3 position = Vec3(0));
    // A static trigger box with a component of T, at `position`.
    template <class T>
    T& AddZone(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& zone = AddTriggerBox(name, position, size);
        T& component = zone.AddComponent<T>();
        game.Inject(component);
        return component;
    }
    SceneObject& AddTriggerBox(const std::string& name, Vec3 position, Vec3 size);
    // A prepared field of columns × rows tiles (1 unit apart, the first at `position`, running +X then +Z)
    // on its own bought plot, with a trigger box over them all (and 4 units to their north).
    PlantingField& AddField(const std::string& name, int columns, int rows, Vec3 position);
    static int CountIn(const PlantingField& field, SowingStateType type);
    // A camera controller whose rig has the two idle states, bound for the player to use (or, with
    // `bind` false, only placed in the level as a rig built after the player would be).
    CameraController& AddCamera(bool bind = true);

    void Frames(int count = 1);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

    // ---- the thumb: touch down in the middle, drag toward `direction` (x right, y up the screen) by
    // `speed` of the stick's full range, or lift.
    void Hold(Vec2 direction, float speed = 1.0f);
    void Release();

    Person& PersonBody() const;
    Tractor& TractorBody() const;
    SceneObject& Find(const std::string& path) const;
    ICharacterState* Body() const { return player->CharacterController().CurrentState().Value(); }
    Vec3 Velocity() const;
    float Yaw() const;

    testing_support::TempDir dir;
    profile_test::ProfileApp profile{dir.Path()};
    FrameLoop loop;
    TaskScheduler tasks{loop};
    SceneManager scenes{loop};
    PhysicsSystem physics{scenes};
    TweenManager tweens;
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> content;
    CharacterSettings characterSettings;
    SpeedAffectorSettings speedAffectorSettings;
    UpgradeSettings upgradeSettings;
    GlobalData globalData;
    SowingTileSettings tileSettings;
    HarvestSettings harvestSettings;
    PoolSettings poolSettings;
    ParticleSettings particleSettings;
    Container game;
    Scene* level = nullptr;
    SceneObject* farm = nullptr; // the level's root the player is placed under
    JoystickController* joystick = nullptr;
    PlayerController* player = nullptr;
    IUser& user;
    profile_test::FakeHaptics& haptics;

private:
    bool _touching = false;
    int _plots = 0;
};

} // namespace player_test
