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
#include "engine/render/Camera.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/machines/PlayerHarvestBackpack.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/profile/IUser.h"
#include "game/services/IHapticService.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/CameraController.h"
#include "game/ui/InGameUISystem.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UIWorldProgressBar.h"
#include "game/ui/hud/UICurrencyBar.h"
#include "game/ui/hud/UIHarvestContainer.h"
#include "game/ui/hud/UIHarvestItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

// A wallet nobody spends from: the currency bar only listens to it.
class QuietUser final : public furrow::IUser {
public:
    const engine::EventStream<furrow::CurrencyType, int>& CurrencyChanged() const override { return changed; }
    const engine::ReadOnlyReactiveProperty<int>& Money() const override { return money; }
    const engine::ReadOnlyReactiveDictionary<furrow::MachineType, int>& MachineUpgrades() const override {
        return machines;
    }
    const engine::ReadOnlyReactiveDictionary<furrow::AttachmentUpgradeType, int>&
    AttachmentUpgrades() const override {
        return attachments;
    }
    engine::ReactiveProperty<int>& GetCurrencyProperty(furrow::CurrencyType) override { return money; }
    bool CanPurchase(furrow::CurrencyType, int) const override { return false; }
    void SpendCurrency(furrow::CurrencyType, int) override {}
    void ClaimReward(const std::vector<furrow::RewardItem>&) override {}
    void ClaimReward(const furrow::RewardItem&) override {}
    void Upgrade(furrow::AttachmentUpgradeType) override {}
    int GetUpgradeLevel(furrow::AttachmentUpgradeType) const override { return 0; }
    void Upgrade(furrow::MachineType) override {}
    int GetUpgradeLevel(furrow::MachineType) const override { return 0; }

    engine::Event<furrow::CurrencyType, int> changed;
    engine::ReactiveProperty<int> money{0};
    engine::ReactiveDictionary<furrow::MachineType, int> machines;
    engine::ReactiveDictionary<furrow::AttachmentUpgradeType, int> attachments;
};

inline engine::RectLayout Box(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::RectLayout layout;
    layout.anchorMin = layout.anchorMax = anchor;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
    return layout;
}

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
        container.BindInstance<furrow::IUser>(user);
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

    // The currency bar of a 540×960 portrait screen (canvas units twice the pixels): ten crop counters
    // in a row from canvas (100, 100), 100 units apart, and `iconCount` flying icons.
    furrow::UICurrencyBar& BuildCurrencyBar(int iconCount = 2) {
        engine::SceneObject& root = ui.CreateObject("CurrencyBar");
        root.AddComponent<engine::RectTransform>();
        canvas = &root.AddComponent<engine::Canvas>();
        canvas->SetScreenSize(engine::Vec2(540, 960));

        engine::SceneObject& row = root.CreateChild("Harvests");
        engine::RectLayout stretch;
        stretch.anchorMin = engine::Vec2(0);
        stretch.anchorMax = engine::Vec2(1);
        stretch.sizeDelta = engine::Vec2(0);
        row.AddComponent<engine::RectTransform>().SetLayout(stretch);

        // The counter everything is copied from: inactive, so it never wakes itself.
        engine::SceneObject& counter = root.CreateChild("CounterPrototype");
        counter.SetActive(false);
        counter.AddComponent<engine::RectTransform>().SetLayout(
            Box(engine::Vec2(0), engine::Vec2(100, 100), engine::Vec2(80, 80)));
        engine::UiImage& image = counter.AddComponent<engine::UiImage>();
        engine::SceneObject& flyPoint = counter.CreateChild("FlyPoint");
        flyPoint.AddComponent<engine::RectTransform>().SetLayout(
            Box(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(10, 10)));
        engine::SceneObject& label = counter.CreateChild("Count");
        label.AddComponent<engine::RectTransform>();
        engine::Text& text = label.AddComponent<engine::Text>();
        furrow::UIHarvestItem& item = counter.AddComponent<furrow::UIHarvestItem>();
        item.SetParts(flyPoint.GetComponent<engine::RectTransform>(), &image, &text, nullptr);

        engine::SceneObject& flying = root.CreateChild("Flying");
        flying.AddComponent<engine::RectTransform>().SetLayout(stretch);
        std::vector<engine::UiImage*> icons;
        for (int i = 0; i < iconCount; ++i) {
            engine::SceneObject& icon = flying.CreateChild("Icon" + std::to_string(i));
            icon.AddComponent<engine::RectTransform>().SetLayout(
                Box(engine::Vec2(0), engine::Vec2(0), engine::Vec2(60, 60)));
            icons.push_back(&icon.AddComponent<engine::UiImage>());
            icon.SetActive(false);
        }
        // Counters are laid out side by side by the row; here each copy is moved by hand.
        harvestContainer = &root.AddComponent<furrow::UIHarvestContainer>();
        harvestContainer->SetParts(&counter, &row, icons);
        currencyBar = &root.AddComponent<furrow::UICurrencyBar>();
        currencyBar->SetHarvestContainer(harvestContainer);
        harvestContainer->Preload();
        for (size_t i = 0; i < harvestContainer->HarvestItems().size(); ++i)
            harvestContainer->HarvestItems()[i]->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                engine::Vec2(100.0f + 100.0f * static_cast<float>(i), 100));
        return *currencyBar;
    }

    // A game camera high behind the field looking north-down, with the in-game interface over it.
    furrow::InGameUISystem& BuildInGameUI() {
        engine::SceneObject& rig = scene.CreateObject("CameraRig");
        rig.GetTransform().SetPosition(engine::Vec3(0, 12, -12));
        rig.GetTransform().LookAt(engine::Vec3(0));
        engine::Camera& camera = rig.AddComponent<engine::Camera>();
        // Built by hand, without the interface camera it would stack (that needs the window system).
        scenes.SetResolver(nullptr);
        cameraController = &rig.AddComponent<furrow::CameraController>();
        scenes.SetResolver(&container);
        cameraController->SetCamera(&camera);
        container.BindInstance(*cameraController);
        return rig.AddComponent<furrow::InGameUISystem>();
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
    QuietUser user;
    engine::Scene& ui = scenes.CreateScene("UICommon");
    engine::Scene& scene = scenes.CreateScene("Farm");
    furrow::JoystickController* joystick = nullptr;
    furrow::UIWorldProgressBar* progressBar = nullptr;
    engine::UiImage* progressImage = nullptr;
    engine::Canvas* canvas = nullptr;
    furrow::UIHarvestContainer* harvestContainer = nullptr;
    furrow::UICurrencyBar* currencyBar = nullptr;
    furrow::CameraController* cameraController = nullptr;
};

} // namespace harvest_test
