#include "game/frame/startup/ProjectContextInstaller.h"

#include "engine/audio/Audio.h"
#include "engine/content/ContentChecks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/debugui/DebugPanel.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "game/buildings/clients/OrderSettings.h"
#include "game/buildings/clients/RewardResourceSettings.h"
#include "game/debug/DebugMenu.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/SowingTileSettings.h"
#include "game/fields/plots/LandPlotSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LoadingSettings.h"
#include "game/frame/ServiceBehaviour.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/IrrigatingMachineSettings.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/machines/StaffSettings.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/InstallProfile.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticleSettings.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "game/support/PoolSettings.h"
#include "game/support/RandomValueGenerator.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIOverlayMessage.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/UIWorldProgressBar.h"
#include "game/ui/hud/CurrencySettings.h"
#include "game/ui/hud/UIWorldConverterBar.h"
#include "game/ui/hud/UIWorldHarvestContainer.h"
#include "game/ui/hud/UIWorldMerchantBubble.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace furrow {
namespace {

using SettingsBinder = std::function<void(engine::Container&, engine::ContentLibrary&)>;

// Loaded now, so a broken file stops the installation; owned by the container and injected when it
// starts (settings may have injected fields: LevelSettings reads IProgressData, bound later).
template <class T, class... Interfaces>
SettingsBinder BindSettings() {
    return [](engine::Container& container, engine::ContentLibrary& content) {
        auto binding = container.BindOwned(content.LoadSettings<T>());
        if constexpr (sizeof...(Interfaces) > 0)
            binding.template As<Interfaces...>();
    };
}

// The settings classes the game objects receive by injection. Still to come, with the parts that own
// them: SkinSettings.
const std::map<std::string, SettingsBinder>& Binders() {
    static const std::map<std::string, SettingsBinder> binders = {
        {"HarvestSettings", BindSettings<HarvestSettings>()},
        {"StaffSettings", BindSettings<StaffSettings>()},
        {"UpgradeSettings", BindSettings<UpgradeSettings, IUpgradeCatalogue>()},
        {"CharacterSettings", BindSettings<CharacterSettings>()},
        {"SpeedAffectorSettings", BindSettings<SpeedAffectorSettings>()},
        {"IrrigatingMachineSettings", BindSettings<IrrigatingMachineSettings>()},
        {"SowingTileSettings", BindSettings<SowingTileSettings>()},
        {"LandPlotSettings", BindSettings<LandPlotSettings>()},
        {"ParticleSettings", BindSettings<ParticleSettings>()},
        {"PoolSettings", BindSettings<PoolSettings>()},
        {"OrderSettings", BindSettings<OrderSettings>()},
        {"RewardResourceSettings", BindSettings<RewardResourceSettings>()},
        {"LevelSettings", BindSettings<LevelSettings>()},
        {"LoadingSettings", BindSettings<LoadingSettings>()},
        {"CurrencySettings", BindSettings<CurrencySettings>()},
    };
    return binders;
}

// A manager lives on its own object under the project's persistent root, made from its template and
// injected before it wakes, so it may use only what is bound before it.
template <class T>
void InstallManager(engine::Container& container, const ProjectContextInstaller::Environment& environment,
                    engine::SceneObject& root) {
    const engine::ObjectTemplate& manager = ServiceBehaviour<T>::GetManager(*environment.content);
    engine::SceneObject& object = manager.Instantiate(*environment.scenes, &root, &container);
    T* component = object.GetComponent<T>();
    if (!component)
        throw std::logic_error("ProjectContextInstaller: the template " + manager.File() + " has no " +
                               engine::ContentTypeName<T>());
    container.BindInstance(*component);
}

} // namespace

void ProjectContextInstaller::Describe(engine::ContentFields<ProjectContextInstaller>& fields) {
    fields.Field("_settings", &ProjectContextInstaller::_settings)
        .Required()
        .Check(engine::checks::Distinct())
        .Check([](const engine::Json& authored, const engine::ContentReadContext& context) {
            // Game objects receive every one of them by injection: one left out fails while playing.
            for (const auto& [name, binder] : Binders())
                if (std::find(authored.begin(), authored.end(), engine::Json(name)) == authored.end())
                    context.Fail(name + " is not listed; the game objects that receive it could not start");
            for (std::size_t i = 0; i < authored.size(); ++i)
                if (authored[i].is_string() && !Binders().count(authored[i].get<std::string>()))
                    context.Element(i).Fail(authored[i].get<std::string>() +
                                            " is not a settings class the project installs");
        });
}

std::vector<std::string> ProjectContextInstaller::KnownSettings() {
    std::vector<std::string> names;
    for (const auto& [name, binder] : Binders())
        names.push_back(name);
    return names;
}

void ProjectContextInstaller::InstallBindings(engine::Container& container,
                                              const Environment& environment) const {
    if (!environment.loop || !environment.tasks || !environment.scenes || !environment.content ||
        !environment.tweens || !environment.physics || !environment.random)
        throw std::logic_error("ProjectContextInstaller: the engine runtime is incomplete");
    // The container is bound to itself from birth.
    container.BindInstance(*environment.loop);
    container.BindInstance(*environment.tasks);
    container.BindInstance(*environment.scenes);
    container.BindInstance(*environment.content);
    container.BindInstance(*environment.tweens);
    container.BindInstance(*environment.physics);
    container.BindInstance(*environment.random);
    if (environment.audio)
        container.BindInstance(*environment.audio);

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
    // 5. The scene-resident managers, in this order.
    engine::SceneObject& managers = environment.scenes->PersistentScene().CreateObject("ProjectContext");
    InstallManager<PoolManager>(container, environment, managers);
    InstallManager<AudioManager>(container, environment, managers);
    InstallManager<ParticlesManager>(container, environment, managers);
    InstallManager<UIOverlayMessage>(container, environment, managers);
    container.BindInstance<IOverlayMessage>(container.Resolve<UIOverlayMessage>());
    InstallManager<UIWorldProgressBar>(container, environment, managers);
    InstallManager<UIWorldConverterBar>(container, environment, managers);
    InstallManager<UIWorldHarvestContainer>(container, environment, managers);
    InstallManager<UIWorldMerchantBubble>(container, environment, managers);
    InstallManager<UITutorialMessage>(container, environment, managers);
    InstallManager<UIFader>(container, environment, managers);

    // 7–10. SkinController, Storage, ProgressData, LevelData, User, TutorialData, the command factories.
    InstallProfile(container, environment.dataDir);

    // The developer's panel: shown only when opened (F1), so every build carries it.
    if (environment.debugPanel) {
        container.BindInstance(*environment.debugPanel);
        container.Bind<DebugMenu>().NonLazy();
    }
}

} // namespace furrow
