/*
 * Simulates the publisher SDK locally: requests and their outcomes are written to the store's
 * outbox, and the settings decide how an advertisement is answered. A show request goes through
 * Schedule, which waits or not, and then Deliver, which raises the event. Two flags, one for
 * rewarded videos and one for interstitials, keep a second show from starting before the first is
 * answered.
 */
#include "game/services/OrvoSdk.h"

#include "engine/json/Json.h"
#include "engine/store/KeyValueStore.h"
#include "engine/task/TaskScheduler.h"

namespace furrow {
namespace {

// Indent -1 keeps the text on one line; the replace handler substitutes invalid UTF-8, where the
// default would throw.
std::string Compact(const engine::Json& json) {
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Parameters are taken by value so that they live in the coroutine while it waits, after the
// caller has returned.
engine::Task<> AfterRealSeconds(float seconds, engine::CancellationToken token,
                                std::function<void()> action) {
    co_await engine::Delay(seconds, token, engine::Timing::Update, true);
    action();
}

} // namespace

// Waiting answers hold a pointer to this object, so their shared token is cancelled here.
OrvoSdk::~OrvoSdk() {
    _lifetime.Cancel();
}

void OrvoSdk::Construct(engine::KeyValueStore& store, OrvoSdkSettings* settings) {
    _store = &store;
    if (settings)
        _settings = *settings;
}

// Without a store the record is silently dropped, and the advertisement flow goes on unchanged.
void OrvoSdk::Record(std::string_view kind, std::string_view name, const std::string& payload) {
    if (_store)
        _store->AppendOutbox(kind, name, payload);
}

void OrvoSdk::RecordEvent(std::string_view name, engine::Json fields) {
    engine::Json payload = engine::Json::object();
    if (_levelSource)
        payload["level"] = _levelSource();
    // Copied after the level, so a field named "level" would replace it. Without a level source,
    // tutorial step 3 is recorded as {"step":3}.
    for (auto& [key, value] : fields.items())
        payload[key] = value;
    Record(AnalyticsKind, name, Compact(payload));
}

bool OrvoSdk::IsRewardedVideoAvailable() const {
    return _settings.RewardedAvailable;
}

void OrvoSdk::ShowRewardedVideo(const std::string& placement) {
    engine::Json payload = {{"placement", placement}};
    // The second request is recorded with the reason, but raises no event of its own.
    if (_rewardedShowing) {
        payload["ignored"] = "a rewarded video is already showing";
        Record(AdvertisingKind, "ShowRewardedVideo", Compact(payload));
        return;
    }
    Record(AdvertisingKind, "ShowRewardedVideo", Compact(payload));
    if (!_settings.RewardedAvailable) {
        Schedule(Answer::ShowFailed, placement, 0);
        return;
    }
    // Raised before Schedule, which may deliver at once and lower it again; the other order would
    // leave it stuck at true.
    _rewardedShowing = true;
    switch (_settings.RewardedAnswer) {
    case OrvoAdAnswer::Reward:
        Schedule(Answer::Reward, placement, _settings.RewardedDelay);
        break;
    case OrvoAdAnswer::ShowFailed:
        Schedule(Answer::ShowFailed, placement, _settings.RewardedDelay);
        break;
    // Nothing is scheduled, so the flag stays up and later requests take the ignored branch.
    case OrvoAdAnswer::NoAnswer:
        break;
    }
}

bool OrvoSdk::IsInterstitialAvailable() const {
    return _settings.InterstitialAvailable && !_interstitialShowing;
}

void OrvoSdk::ShowInterstitial(const std::string& placement) {
    // Recorded before the availability check, so refused requests show up in the outbox too.
    Record(AdvertisingKind, "ShowInterstitial", Compact({{"placement", placement}}));
    if (!IsInterstitialAvailable())
        return;
    _interstitialShowing = true;
    Schedule(Answer::InterstitialClosed, placement, _settings.InterstitialDelay);
}

void OrvoSdk::ShowBanner() {
    _bannerShown = true;
    Record(AdvertisingKind, "ShowBanner", "{}");
}

void OrvoSdk::HideBanner() {
    _bannerShown = false;
    Record(AdvertisingKind, "HideBanner", "{}");
}

void OrvoSdk::GameEnded() {
    RecordEvent("GameEnded", engine::Json::object());
}

void OrvoSdk::Checkpoint(const std::string& checkpointId) {
    RecordEvent("Checkpoint", {{"checkpointId", checkpointId}});
}

void OrvoSdk::TutorialStepStarted(int step) {
    RecordEvent("TutorialStepStarted", {{"step", step}});
}

void OrvoSdk::TutorialStepCompleted() {
    RecordEvent("TutorialStepCompleted", engine::Json::object());
}

void OrvoSdk::Schedule(Answer answer, std::string placement, float delay) {
    // Without a running loop (tools, some tests) there is no later frame to answer in: answer now.
    if (delay <= 0 || !engine::TaskScheduler::Current()) {
        Deliver(answer, placement);
        return;
    }
    // The placement is copied because the answer comes after this call has ended.
    AfterRealSeconds(delay, _lifetime.Token(), [this, answer, placement] {
        Deliver(answer, placement);
    }).Forget();
}

void OrvoSdk::Deliver(Answer answer, const std::string& placement) {
    engine::Json payload = {{"placement", placement}};
    switch (answer) {
    case Answer::Reward:
        // Lowered before the event is raised, so a handler can ask for the next video straight
        // away without being ignored.
        _rewardedShowing = false;
        Record(AdvertisingKind, "RewardedVideoRewarded", Compact(payload));
        _rewarded.Invoke(placement);
        break;
    case Answer::ShowFailed:
        _rewardedShowing = false;
        Record(AdvertisingKind, "RewardedVideoShowFailed", Compact(payload));
        _showFailed.Invoke(placement);
        break;
    case Answer::InterstitialClosed:
        _interstitialShowing = false;
        Record(AdvertisingKind, "InterstitialClosed", Compact(payload));
        _interstitialClosed.Invoke(placement);
        break;
    }
}

} // namespace furrow
