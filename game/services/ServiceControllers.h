// The selectors: each picks a service implementation from the publisher setting when the service is
// first requested, creates it through the container (so it is injected) and sets it up. A publisher
// with no implementation yields none, which leaves the contract bound to nothing.
#pragma once

#include "engine/core/Inject.h"
#include "game/services/IAdvertisingService.h"
#include "game/services/IAnalyticsService.h"
#include "game/services/IHapticService.h"
#include "game/services/IRateUsService.h"
#include "game/services/IRemoteConfigService.h"
#include "game/services/PublisherHelper.h"

#include <memory>

namespace furrow {

struct AdvertisingServiceController {
    static std::unique_ptr<IAdvertisingService>
    GetService(engine::IResolver& context, PublisherType publisher = PublisherHelper::GetTargetCompany());
};

struct AnalyticsServiceController {
    static std::unique_ptr<IAnalyticsService>
    GetService(engine::IResolver& context, PublisherType publisher = PublisherHelper::GetTargetCompany());
};

struct RateUsServiceController {
    static std::unique_ptr<IRateUsService>
    GetService(engine::IResolver& context, PublisherType publisher = PublisherHelper::GetTargetCompany());
};

struct RemoteConfigServiceController {
    static std::unique_ptr<IRemoteConfigService>
    GetService(engine::IResolver& context, PublisherType publisher = PublisherHelper::GetTargetCompany());
};

// Haptics has one implementation whatever the publisher.
struct HapticServiceController {
    static std::unique_ptr<IHapticService>
    GetService(engine::IResolver& context, PublisherType publisher = PublisherHelper::GetTargetCompany());
};

} // namespace furrow
