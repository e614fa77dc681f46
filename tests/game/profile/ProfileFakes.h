// Fakes of the services the profile objects talk to, and a whole profile in a container that a test
// can stop and start again on the same database.
#pragma once

#include "engine/di/Container.h"
#include "game/frame/IUpgradeCatalogue.h"
#include "game/profile/InstallProfile.h"
#include "game/services/IAdvertisingService.h"
#include "game/services/IAnalyticsService.h"
#include "game/services/IHapticService.h"
#include "game/services/IOverlayMessage.h"
#include "game/support/RandomValueGenerator.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace profile_test {

// Turns the haptic requests it records into text, so a test can compare a whole sequence at once.
// An emphasis is noted without its arguments. The numbers of a constant haptic go through
// std::to_string, which prints six decimals: 0.01 becomes "0.010000", and expected strings must be
// written that way.
class FakeHaptics final : public furrow::IHapticService {
public:
    bool IsHapticEnabled() const override { return true; }
    void SetIsHapticEnabled(bool) override {}
    void ToggleHaptic(bool) override {}
    void PlayEmphasis(float, float) override { calls.push_back("Emphasis"); }
    void PlayConstant(float amplitude, float frequency, float duration) override {
        calls.push_back("Constant " + std::to_string(amplitude) + " " + std::to_string(frequency) + " " +
                        std::to_string(duration));
    }
    void PlayPreset(furrow::HapticPreset preset) override {
        calls.push_back("Preset " + furrow::EnumTraits<furrow::HapticPreset>::ToName(preset));
    }
    std::vector<std::string> calls;
};

// All four kinds of call share one list, so a test can check their order as well as their number.
class FakeAnalytics final : public furrow::IAnalyticsService {
public:
    void TrackEnd() override { calls.push_back("TrackEnd"); }
    void TrackCheckpointEvent(std::string id) override { calls.push_back("Checkpoint " + id); }
    void TutorialStepStarted(int step) override { calls.push_back("StepStarted " + std::to_string(step)); }
    void TutorialStepCompleted() override { calls.push_back("StepCompleted"); }
    std::vector<std::string> calls;
};

// Keeps every rewarded request so the test decides when and how it ends.
class FakeAdvertising final : public furrow::IAdvertisingService {
public:
    void Init() override {}
    void ShowRewarded(std::string placement, RewardedCallback callback) override {
        placements.push_back(placement);
        pending.push_back(std::move(callback));
    }
    bool IsRewardedAvailable() override { return true; }
    void ShowInterstitial(std::string) override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}

    // Ends the waiting requests in the order they came. The list is moved out first because a
    // callback may ask for another ad: that request then joins the emptied pending list instead of
    // growing the vector being walked, and waits for the next AnswerAll.
    void AnswerAll(bool result) {
        std::vector<RewardedCallback> answering = std::move(pending);
        pending.clear();
        for (auto& callback : answering)
            callback(result);
    }
    // Grows for the whole life of the fake, while pending is emptied by AnswerAll, so the two
    // lists line up by index only until the first answer.
    std::vector<std::string> placements;
    std::vector<RewardedCallback> pending;
};

// Keeps what the player was told.
class FakeOverlay final : public furrow::IOverlayMessage {
public:
    void Show(std::string text) override { shown.push_back(std::move(text)); }
    std::vector<std::string> shown;
};

// A catalogue that lists the tractor only when given its last level.
class FakeCatalogue final : public furrow::IUpgradeCatalogue {
public:
    // Empty means the tractor is not listed, the same answer the other machine types get.
    std::optional<int> tractorMax;
    std::optional<int> MaxLevel(furrow::MachineType type) const override {
        return type == furrow::MachineType::Tractor ? tractorMax : std::nullopt;
    }
    std::optional<int> MaxLevel(furrow::AttachmentUpgradeType) const override { return std::nullopt; }
};

// The profile as the game composes it, with fake services; Restart plays closing and reopening the game.
class ProfileApp {
public:
    explicit ProfileApp(const std::filesystem::path& dataDir, std::optional<int> tractorMax = std::nullopt)
        : _dataDir(dataDir) {
        // Set before Start, so the catalogue already has its final answer when the profile is
        // composed.
        catalogue.tractorMax = tractorMax;
        Start();
    }
    ~ProfileApp() { Stop(); }

    // Builds a new container around the same fakes and the same data folder. The fakes belong to
    // this object and not to the container, so their recorded calls pile up across restarts; a
    // test clears them when it wants to count from a certain point.
    void Start() {
        _container = std::make_unique<engine::Container>();
        _container->BindInstance<furrow::IHapticService>(haptics);
        _container->BindInstance<furrow::IAnalyticsService>(analytics);
        _container->BindInstance<furrow::IAdvertisingService>(advertising);
        _container->BindInstance<furrow::IOverlayMessage>(overlay);
        _container->BindInstance<furrow::IUpgradeCatalogue>(catalogue);
        _container->BindInstance(random);
        furrow::InstallProfile(*_container, _dataDir);
        _container->Start();
    }
    // Disposes before releasing, because the profile objects save during disposal. The null check
    // lets a test stop the app itself and still leave the destructor to call Stop again.
    void Stop() {
        if (_container)
            _container->Dispose();
        _container.reset();
    }
    void Restart() {
        Stop();
        Start();
    }

    // Valid only between Start and Stop. A reference obtained here dies with its container, so it
    // has to be fetched again after a Restart.
    template <class T>
    T& Get() {
        return _container->Resolve<T>();
    }
    engine::Container& Container() { return *_container; }

    FakeHaptics haptics;
    FakeAnalytics analytics;
    FakeAdvertising advertising;
    FakeOverlay overlay;
    FakeCatalogue catalogue;
    furrow::RandomValueGenerator random{7};

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<engine::Container> _container;
};

} // namespace profile_test
