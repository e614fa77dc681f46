// Analytics, rating and remote configuration through the publisher SDK.
#pragma once

#include "game/services/IAnalyticsService.h"
#include "game/services/IRateUsService.h"
#include "game/services/IRemoteConfigService.h"
#include "game/services/OrvoSdk.h"

namespace furrow {

// The SDK names the events and attaches the level itself.
class OrvoAnalyticsService final : public IAnalyticsService {
public:
    void Construct(OrvoSdk& sdk) { _sdk = &sdk; }

    void TrackEnd() override { _sdk->GameEnded(); }
    void TrackCheckpointEvent(std::string checkpointId) override { _sdk->Checkpoint(checkpointId); }
    void TutorialStepStarted(int tutorialStep) override { _sdk->TutorialStepStarted(tutorialStep); }
    void TutorialStepCompleted() override { _sdk->TutorialStepCompleted(); }

private:
    OrvoSdk* _sdk = nullptr;
};

// The publisher offers no rating prompt.
class OrvoRateUsService final : public IRateUsService {
public:
    void ShowRateUs() override {}
};

class OrvoRemoteConfigService final : public IRemoteConfigService {
public:
    void Init() override {}
};

} // namespace furrow
