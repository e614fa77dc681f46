// Advertising through the publisher SDK. Keeps the callback of the last rewarded request: the SDK's
// reward and failure events answer it, so two requests before a video ends answer only the second.
#pragma once

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Subscription.h"
#include "game/services/IAdvertisingService.h"
#include "game/services/IOverlayMessage.h"
#include "game/services/OrvoSdk.h"

namespace furrow {

class OrvoAdvertisingService final : public IAdvertisingService, public engine::IDisposable {
public:
    void Construct(OrvoSdk& sdk, IOverlayMessage* overlayMessage);

    void Init() override;
    void ShowRewarded(std::string placementName, RewardedCallback callback) override;
    bool IsRewardedAvailable() override { return _sdk->IsRewardedVideoAvailable(); }
    void ShowInterstitial(std::string placementName) override;
    bool IsInterstitialAvailable() override { return _sdk->IsInterstitialAvailable(); }
    void ShowBanner() override { _sdk->ShowBanner(); }
    void HideBanner() override { _sdk->HideBanner(); }
    // Detaches the three SDK handlers.
    void Dispose() override;

private:
    void Answer(bool result);

    OrvoSdk* _sdk = nullptr;
    IOverlayMessage* _overlayMessage = nullptr;
    RewardedCallback _callback;
    engine::Subscription _rewardedSubscription;
    engine::Subscription _showFailedSubscription;
    engine::Subscription _interstitialClosedSubscription;
};

} // namespace furrow
