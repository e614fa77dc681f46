// Offline advertising: every rewarded offer is granted at once; nothing is ever shown.
#pragma once

#include "game/services/IAdvertisingService.h"
#include "game/services/IOverlayMessage.h"

namespace furrow {

// Grants rewards without any SDK: availability is constantly true, so a rewarded request runs its
// callback with true before ShowRewarded returns. Callers must therefore be ready for the answer
// inside their own call. Interstitial and banner requests have no effect.
class DefaultAdvertisingService final : public IAdvertisingService {
public:
    static constexpr const char* NoInternetMessage = "NO INTERNET CONNECTION";

    void Construct(IOverlayMessage* overlayMessage) { _overlayMessage = overlayMessage; }

    void Init() override {}
    void ShowRewarded(std::string placementName, RewardedCallback callback) override;
    bool IsRewardedAvailable() override { return true; }
    void ShowInterstitial(std::string) override {}
    bool IsInterstitialAvailable() override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}

private:
    IOverlayMessage* _overlayMessage = nullptr;
};

} // namespace furrow
