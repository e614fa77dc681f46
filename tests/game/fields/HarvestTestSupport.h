// A farm in miniature for the harvest tests: the frame loop in fixed steps of 1/8 s (exact in binary,
// one physics step per frame), tasks, tweens, physics, a scene, and a container holding what harvest
// objects, interaction areas and the crop counters ask for: GlobalData, the joystick, the world
// progress bar, a recording haptic service, the crop catalogue and a seeded random source.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/machines/PlayerHarvestBackpack.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/services/IHapticService.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIWorldProgressBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace harvest_test {

class RecordingHaptics final : public furrow::IHapticService {
public:
    bool IsHapticEnabled() const override { return true; }
    void SetIsHapticEnabled(bool) override {}
    void ToggleHaptic(bool) override {}
    void PlayEmphasis(float, float) override {}
    void PlayConstant(float, float, float) override {}
    void PlayPreset(furrow::HapticPreset preset) override { presets.push_back(preset); }

    std::vector<furrow::HapticPreset> presets;
};

// The player as areas and fruit see it: the real controller, which GlobalData names and which is its
// own backpack holder, with a store of the player's kind and none of its bodies (those are the player
// tests' business).
class TestPlayer final : public furrow::PlayerController {
public:
    TestPlayer() = default;
    TestPlayer(const TestPlayer&) = delete;

    furrow::PlayerHarvestBackpack& Store() { return *_store; }

protected:
    void Awake() override {
        _store = std::make_unique<furrow::PlayerHarvestBackpack>(&GetTransform());
        Init(*_store);
    }
    void OnEnable() override {}
    void OnDisable() override {}
    void FixedUpdate() override {}

private:
    std::unique_ptr<furrow::PlayerHarvestBackpack> _store;
};

// Wheat and corn, three units a tile, named icons and meshes; collectables jump for half a second.
inline furrow::HarvestSettings MakeHarvestSettings() {
    furrow::HarvestConfig wheat;
    wheat.Type = furrow::HarvestType::Wheat;
    wheat.SellingPrice = 10;
    wheat.HarvestCount = furrow::Range<std::int32_t>(3, 3);
    furrow::HarvestConfig corn = wheat;
    corn.Type = furrow::HarvestType::Corn;
    furrow::HarvestVisualConfig wheatLook;
    wheatLook.Type = furrow::HarvestType::Wheat;
    wheatLook.Icon = "icon_wheat";
    wheatLook.Mesh = "crop_wheat";
    furrow::HarvestVisualConfig cornLook = wheatLook;
    cornLook.Type = furrow::HarvestType::Corn;
    cornLook.Icon = "icon_corn";
    cornLook.Mesh = "crop_corn";
    furrow::HarvestSettings settings({wheat, corn}, {wheatLook, cornLook});
    settings.AppearStartScale = engine::Vec3(0.25f);
    settings.AppearDuration = furrow::Range<float>(0.5f, 0.5f);
    settings.ShakeValue = engine::Vec3(0.1f);
    settings.ShakeDuration = 0.25f;
    settings.IdleDuration = 0.5f;
    settings.IdleRotation = engine::Vec3(0, 0, 8);
    settings.DisappearDuration = 0.25f;
    return settings;
}

class HarvestFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    HarvestFixture() {
        loop.SetFixedFrameDelta(kDt);
        loop.GetTime().fixedDeltaTime = kDt;
        tweens.SetDefaultEase(engine::Ease::Linear);
        tweens.Attach(loop);
        container.BindInstance(tweens);
        container.BindInstance(globalData);
        container.BindInstance(random);
        container.BindInstance(harvestSettings);
        container.BindInstance<furrow::IHapticService>(haptics);
        container.BindInstance(speedAffectorSettings);
        scenes.SetResolver(&container);

        joystick = &ui.CreateObject("Joystick").AddComponent<furrow::JoystickController>();
        container.BindInstance(*joystick);
        engine::SceneObject& barObject = ui.CreateObject("UIWorldProgressBar");
        progressImage = &barObject.CreateChild("Fill").AddComponent<engine::UiImage>();
        progressBar = &barObject.AddComponent<furrow::UIWorldProgressBar>();
        progressBar->SetProgressBar(progressImage);
        container.BindInstance(*progressBar);
    }
    ~HarvestFixture() override { tweens.Detach(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            loop.Tick(0);
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

    void Press() {
        engine::PointerEventData data;
        joystick->OnPointerDown(data);
    }
    void Lift() {
        engine::PointerEventData data;
        joystick->OnPointerUp(data);
    }

    // The player, at `position`, with a kinematic body and a unit box, registered in GlobalData.
    TestPlayer& SpawnPlayer(engine::Vec3 position) {
        engine::SceneObject& o = scene.CreateObject("Player");
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::RigidBody>().SetKinematic(true);
        o.AddComponent<engine::BoxCollider>();
        TestPlayer& player = o.AddComponent<TestPlayer>();
        globalData.SetPlayerController(WeakRef(static_cast<furrow::PlayerController*>(&player)));
        return player;
    }

    float Progress() const { return globalData.EnterNormalizedProgress().Value(); }
    bool BarShown() const { return progressBar->Object().ActiveSelf(); }

    engine::FrameLoop loop;
    engine::TaskScheduler tasks{loop};
    engine::SceneManager scenes{loop};
    engine::PhysicsSystem physics{scenes};
    engine::TweenManager tweens;
    engine::Container container;
    furrow::GlobalData globalData;
    furrow::RandomValueGenerator random{7};
    furrow::HarvestSettings harvestSettings = MakeHarvestSettings();
    RecordingHaptics haptics;
    furrow::SpeedAffectorSettings speedAffectorSettings;
    engine::Scene& ui = scenes.CreateScene("UICommon");
    engine::Scene& scene = scenes.CreateScene("Farm");
    furrow::JoystickController* joystick = nullptr;
    furrow::UIWorldProgressBar* progressBar = nullptr;
    engine::UiImage* progressImage = nullptr;
};

} // namespace harvest_test
