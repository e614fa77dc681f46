#include "game/startup/ProjectContextInstaller.h"

#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/task/TaskScheduler.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LoadingSettings.h"
#include "game/machines/StaffSettings.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/InstallProfile.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace furrow {
namespace {

using SettingsBinder = std::function<void(engine::Container&, engine::ContentLibrary&)>;

// Loaded now, so a broken file stops the installation; owned, created and injected by the container
// when it starts (settings may have injected fields: LevelSettings reads IProgressData).
template <class T, class... Interfaces>
SettingsBinder BindSettings() {
    return [](engine::Container& container, engine::ContentLibrary& content) {
        auto loaded = std::make_shared<std::unique_ptr<T>>(content.LoadSettings<T>());
        auto binding =
            container.Bind<T>().FromMethod([loaded](engine::Container&) { return std::move(*loaded); });
        if constexpr (sizeof...(Interfaces) > 0)
            binding.template As<Interfaces...>();
        binding.NonLazy();
    };
}

// The settings classes the game objects receive by injection. Still to come, with the parts that own
// them: CurrencySettings, IrrigatingMachineSettings, LandPlotSettings, SowingTileSettings,
// CharacterSettings, OrderSettings, RewardResourceSettings, SpeedAffectorSettings, ParticleSettings,
// PoolSettings, SkinSettings.
const std::map<std::string, SettingsBinder>& Binders() {
    static const std::map<std::string, SettingsBinder> binders = {
        {"HarvestSettings", BindSettings<HarvestSettings>()},
        {"StaffSettings", BindSettings<StaffSettings>()},
        {"UpgradeSettings", BindSettings<UpgradeSettings>()},
        {"LevelSettings", BindSettings<LevelSettings>()},
        {"LoadingSettings", BindSettings<LoadingSettings>()},
    };
    return binders;
}

} // namespace

void ProjectContextInstaller::Describe(engine::ContentFields<ProjectContextInstaller>& fields) {
    fields.Field("_settings", &ProjectContextInstaller::_settings).Required();
}

std::vector<std::string> ProjectContextInstaller::KnownSettings() {
    std::vector<std::string> names;
    for (const auto& [name, binder] : Binders())
        names.push_back(name);
    return names;
}

void ProjectContextInstaller::InstallBindings(engine::Container& container,
                                              const Environment& environment) const {
    if (!environment.loop || !environment.tasks || !environment.scenes || !environment.content)
        throw std::logic_error("ProjectContextInstaller: the engine runtime is incomplete");
    // The container is bound to itself from birth.
    container.BindInstance(*environment.loop);
    container.BindInstance(*environment.tasks);
    container.BindInstance(*environment.scenes);
    container.BindInstance(*environment.content);

    // 1. settings assets
    for (const engine::SettingsRef& settings : _settings) {
        auto binder = Binders().find(settings.Name);
        if (binder == Binders().end())
            throw std::logic_error("ProjectContextInstaller: no binding for settings " + settings.Name);
        binder->second(container, *environment.content);
    }
    // 2, 3. the level flow and the register of the level's shared objects
    container.Bind<LevelFlowController>().NonLazy();
    container.Bind<GlobalData>().NonLazy();
    // 4 and 6. QualityController (initialize, per-frame tick) and the five platform services behind
    // their selectors, each made on its first request.
    InstallServices(container, environment.services);
    // 5. The scene-resident managers come here, in this order, each instantiated through the container from
    // ServiceBehaviour<T>::GetManager under a persistent object: PoolManager, AudioManager,
    // ParticlesManager, UIOverlayMessage, UIWorldProgressBar, UIWorldConverterBar, UIWorldHarvestContainer,
    // UIWorldMerchantBubble, UITutorialMessage, UIFader. None of them is in the game yet.

    // 7–10. SkinController, Storage, ProgressData, LevelData, User, TutorialData, the command factories.
    InstallProfile(container, environment.dataDir);
}

} // namespace furrow
