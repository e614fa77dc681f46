// Binds the platform services of the game in the project-wide container.
#pragma once

#include "engine/di/Container.h"
#include "engine/haptics/Haptics.h"
#include "game/services/IQualitySettings.h"
#include "game/services/OrvoSdkSettings.h"

namespace furrow {

struct ServicesOptions {
    OrvoSdkSettings sdkSettings;                   // the SDK layer's app key and advertisement answers
    IQualitySettings* qualitySettings = nullptr;   // the renderer's; null: a headless stand-in
    engine::IHapticDevice* hapticDevice = nullptr; // the platform's; null: requests are recorded
};

// QualityController (eager; initialize and per-frame tick), the publisher SDK layer, then the five
// services behind their selectors (each created on first request): IRemoteConfigService,
// IAdvertisingService, IAnalyticsService, IRateUsService, IHapticService. The container must also hold
// an engine::FrameLoop (QualityController reads game time) and an engine::KeyValueStore (the SDK's
// outbox; InstallProfile binds it) by the time it starts. Call during installation, before Start.
void InstallServices(engine::Container& container, ServicesOptions options = {});

} // namespace furrow
