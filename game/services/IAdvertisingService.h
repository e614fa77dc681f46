// Rewarded videos, interstitials and the banner, as the game asks for them.
#pragma once

#include <functional>
#include <string>

namespace furrow {

class IAdvertisingService {
public:
    using RewardedCallback = std::function<void(bool)>;

    virtual ~IAdvertisingService() = default;

    // One-time set-up; the selector calls it right after creating the service.
    virtual void Init() = 0;
    // The callback receives true when the reward is earned, false when showing failed. When no
    // advertisement is available it is never called, and the player is told so.
    virtual void ShowRewarded(std::string placementName, RewardedCallback callback) = 0;
    virtual bool IsRewardedAvailable() = 0;
    virtual void ShowInterstitial(std::string placementName) = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

} // namespace furrow
