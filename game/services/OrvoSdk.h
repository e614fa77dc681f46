// The publisher SDK as the game calls it. No SDK binary exists for this machine, so this layer stands
// in its place: every analytics event and advertisement request goes to the store's outbox (time, kind,
// name, JSON payload) for a later upload, and advertisements answer as OrvoSdkSettings says, after a
// delay in real time. Events are raised on the main thread, from the frame update.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/json/Json.h"
#include "engine/reactive/Event.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/OrvoSdkSettings.h"

#include <functional>
#include <string>

namespace furrow {

class OrvoSdk {
public:
    static constexpr std::string_view AnalyticsKind = "analytics";
    static constexpr std::string_view AdvertisingKind = "ad";

    OrvoSdk() = default;
    ~OrvoSdk();
    OrvoSdk(const OrvoSdk&) = delete;
    OrvoSdk& operator=(const OrvoSdk&) = delete;

    // Without settings bound, the defaults answer (a rewarded video pays after half a second).
    void Construct(engine::KeyValueStore& store, OrvoSdkSettings* settings);

    OrvoSdkSettings& Settings() { return _settings; }
    // The current level, attached to every analytics event (the real SDK tracks it itself).
    void SetLevelSource(std::function<int()> levelSource) { _levelSource = std::move(levelSource); }

    // ---- advertising; each event carries the placement name
    const engine::EventStream<const std::string&>& RewardedVideoRewarded() const { return _rewarded; }
    const engine::EventStream<const std::string&>& RewardedVideoShowFailed() const { return _showFailed; }
    const engine::EventStream<const std::string&>& InterstitialClosed() const { return _interstitialClosed; }

    bool IsRewardedVideoAvailable() const;
    // One video at a time: a request while one is on screen is recorded and ignored.
    void ShowRewardedVideo(const std::string& placement);
    bool IsRewardedVideoShowing() const { return _rewardedShowing; }
    bool IsInterstitialAvailable() const;
    void ShowInterstitial(const std::string& placement);
    void ShowBanner();
    void HideBanner();
    bool IsBannerShown() const { return _bannerShown; }

    // ---- analytics
    void GameEnded();
    void Checkpoint(const std::string& checkpointId);
    void TutorialStepStarted(int step);
    void TutorialStepCompleted();

private:
    enum class Answer { Reward, ShowFailed, InterstitialClosed };

    void Record(std::string_view kind, std::string_view name, const std::string& payload);
    void RecordEvent(std::string_view name, engine::Json fields);
    void Schedule(Answer answer, std::string placement, float delay);
    void Deliver(Answer answer, const std::string& placement);

    engine::KeyValueStore* _store = nullptr;
    OrvoSdkSettings _settings;
    std::function<int()> _levelSource;
    bool _rewardedShowing = false;
    bool _interstitialShowing = false;
    bool _bannerShown = false;
    engine::CancellationSource _lifetime;
    engine::Event<const std::string&> _rewarded;
    engine::Event<const std::string&> _showFailed;
    engine::Event<const std::string&> _interstitialClosed;
};

} // namespace furrow
