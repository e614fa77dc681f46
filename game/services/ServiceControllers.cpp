/*
 * Builds the platform services. Select turns the publisher value into one of two classes, and Made
 * creates and injects the chosen one. The advertising and remote configuration selectors then call
 * Init, so their callers receive a service already set up. The caller owns the result and must
 * expect null from every selector except the haptic one, which makes no choice.
 */
#include "game/services/ServiceControllers.h"

#include "game/services/DefaultAdvertisingService.h"
#include "game/services/DefaultServices.h"
#include "game/services/MobileHapticService.h"
#include "game/services/OrvoAdvertisingService.h"
#include "game/services/OrvoServices.h"

namespace furrow {
namespace {

template <class Contract, class Impl>
std::unique_ptr<Contract> Made(engine::IResolver& context) {
    auto service = std::make_unique<Impl>();
    engine::InjectConstruct(*service, context);
    return service;
}

// Offline comes before Publisher in the argument list. Both convert to Contract, so swapping them
// would still compile and would serve the wrong back end.
template <class Contract, class Offline, class Publisher>
std::unique_ptr<Contract> Select(engine::IResolver& context, PublisherType publisher) {
    switch (publisher) {
    case PublisherType::Orvo:
        return Made<Contract, Publisher>(context);
    case PublisherType::None:
        return Made<Contract, Offline>(context);
    }
    // Reached by a publisher value other than the two above; selectors that call Init must test
    // for this null first.
    return nullptr;
}

} // namespace

std::unique_ptr<IAdvertisingService> AdvertisingServiceController::GetService(engine::IResolver& context,
                                                                              PublisherType publisher) {
    auto service =
        Select<IAdvertisingService, DefaultAdvertisingService, OrvoAdvertisingService>(context, publisher);
    // Init runs only after Made has injected the service, so it can rely on its dependencies.
    if (service)
        service->Init();
    return service;
}

std::unique_ptr<IAnalyticsService> AnalyticsServiceController::GetService(engine::IResolver& context,
                                                                          PublisherType publisher) {
    return Select<IAnalyticsService, DefaultAnalyticsService, OrvoAnalyticsService>(context, publisher);
}

std::unique_ptr<IRateUsService> RateUsServiceController::GetService(engine::IResolver& context,
                                                                    PublisherType publisher) {
    return Select<IRateUsService, DefaultRateUsService, OrvoRateUsService>(context, publisher);
}

std::unique_ptr<IRemoteConfigService> RemoteConfigServiceController::GetService(engine::IResolver& context,
                                                                                PublisherType publisher) {
    auto service =
        Select<IRemoteConfigService, DefaultRemoteConfigService, OrvoRemoteConfigService>(context, publisher);
    if (service)
        service->Init();
    return service;
}

std::unique_ptr<IHapticService> HapticServiceController::GetService(engine::IResolver& context,
                                                                    PublisherType) {
    return Made<IHapticService, MobileHapticService>(context);
}

} // namespace furrow
