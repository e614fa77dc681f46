// The offline analytics, rating and remote-configuration services: they do nothing, on purpose.
#pragma once

#include "game/services/IAnalyticsService.h"
#include "game/services/IRateUsService.h"
#include "game/services/IRemoteConfigService.h"

namespace furrow {

class DefaultAnalyticsService final : public IAnalyticsService {
public:
    void TrackEnd() override {}
    void TrackCheckpointEvent(std::string) override {}
    void TutorialStepStarted(int) override {}
    void TutorialStepCompleted() override {}
};

class DefaultRateUsService final : public IRateUsService {
public:
    void ShowRateUs() override {}
};

class DefaultRemoteConfigService final : public IRemoteConfigService {
public:
    void Init() override {}
};

} // namespace furrow
