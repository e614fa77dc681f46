/*
 * Implements two ways of answering a rewarded request: one calls back before returning, the other
 * remembers the callback and waits for an SDK event. Both check availability first and, when there
 * is none, show a message and leave the callback uncalled.
 */
#include "engine/base/Log.h"
#include "game/services/DefaultAdvertisingService.h"
#include "game/services/OrvoAdvertisingService.h"

namespace furrow {
namespace {

void TellNoInternet(IOverlayMessage* overlayMessage) {
    if (overlayMessage)
        overlayMessage->Show(DefaultAdvertisingService::NoInternetMessage);
    else
        engine::LogWarning(std::string("advertising: ") + DefaultAdvertisingService::NoInternetMessage);
}

} // namespace

void DefaultAdvertisingService::ShowRewarded(std::string, RewardedCallback callback) {
    if (!IsRewardedAvailable()) {
        TellNoInternet(_overlayMessage);
        return;
    }
    if (callback)
        callback(true);
}

void OrvoAdvertisingService::Construct(OrvoSdk& sdk, IOverlayMessage* overlayMessage) {
    _sdk = &sdk;
    _overlayMessage = overlayMessage;
}

// Needs Construct first, since it subscribes through _sdk. The handlers capture this, so Dispose
// must run before the service goes away while the SDK lives on.
void OrvoAdvertisingService::Init() {
    _rewardedSubscription =
        _sdk->RewardedVideoRewarded().Subscribe([this](const std::string&) { Answer(true); });
    _showFailedSubscription =
        _sdk->RewardedVideoShowFailed().Subscribe([this](const std::string&) { Answer(false); });
    _interstitialClosedSubscription = _sdk->InterstitialClosed().Subscribe([](const std::string&) {});
}

void OrvoAdvertisingService::ShowRewarded(std::string placementName, RewardedCallback callback) {
    if (!_sdk->IsRewardedVideoAvailable()) {
        TellNoInternet(_overlayMessage);
        return;
    }
    // Stored before the SDK is asked, because the SDK can raise its answer inside
    // ShowRewardedVideo; stored afterwards, the callback would miss it.
    _callback = std::move(callback);
    _sdk->ShowRewardedVideo(placementName);
}

void OrvoAdvertisingService::ShowInterstitial(std::string placementName) {
    if (_sdk->IsInterstitialAvailable())
        _sdk->ShowInterstitial(placementName);
}

void OrvoAdvertisingService::Answer(bool result) {
    // Copied first: the callback may ask for the next video, which replaces the remembered one.
    RewardedCallback callback = _callback;
    // Empty when the caller passed no callback or no request has been made yet.
    if (callback)
        callback(result);
}

void OrvoAdvertisingService::Dispose() {
    _rewardedSubscription.Dispose();
    _showFailedSubscription.Dispose();
    _interstitialClosedSubscription.Dispose();
}

} // namespace furrow
