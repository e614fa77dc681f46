/*
 * Registers the services and what they depend on, choosing between a supplied object and a
 * fallback where the options allow it. The five selector-backed services are bound to factory
 * functions, which receive the container and so can look up their dependencies when they run, not
 * while this function does.
 */
#include "game/services/InstallServices.h"

#include "game/services/HeadlessQualitySettings.h"
#include "game/services/OrvoSdk.h"
#include "game/services/QualityController.h"
#include "game/services/ServiceControllers.h"

namespace furrow {

void InstallServices(engine::Container& container, ServicesOptions options) {
    if (options.qualitySettings)
        container.BindInstance<IQualitySettings>(*options.qualitySettings);
    else
        container.Bind<IQualitySettings, HeadlessQualitySettings>();
    container.Bind<QualityController>().NonLazy();

    // With no device nothing is bound under this interface, so users of it have to accept its
    // absence.
    if (options.hapticDevice)
        container.BindInstance<engine::IHapticDevice>(*options.hapticDevice);
    // The settings are copied into the lambda because options ends with this function, while the
    // factory can run later.
    container.Bind<OrvoSdkSettings>().FromMethod([settings = options.sdkSettings](engine::Container&) {
        return std::make_unique<OrvoSdkSettings>(settings);
    });
    container.Bind<OrvoSdk>();

    container.Bind<IRemoteConfigService>().FromMethod(
        [](engine::Container& context) { return RemoteConfigServiceController::GetService(context); });
    container.Bind<IAdvertisingService>().FromMethod(
        [](engine::Container& context) { return AdvertisingServiceController::GetService(context); });
    container.Bind<IAnalyticsService>().FromMethod(
        [](engine::Container& context) { return AnalyticsServiceController::GetService(context); });
    container.Bind<IRateUsService>().FromMethod(
        [](engine::Container& context) { return RateUsServiceController::GetService(context); });
    container.Bind<IHapticService>().FromMethod(
        [](engine::Container& context) { return HapticServiceController::GetService(context); });
}

} // namespace furrow
