/*
 * Builds the panel's option list and carries out its commands. Construct stores the injected
 * services and has to run before Options, which dereferences the irrigation settings while it
 * builds the list. The float entries are getters, so a figure is looked up when it is read and not
 * when the list is made. The command entries call back into this object, so it has to live as long
 * as the list is in use. Commands that change progress end in ReloadLevel, the one place that
 * starts a load.
 */
#include "game/debug/CustomDebugMenu.h"

#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "game/fields/IHarvestBackpack.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/HarvestType.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/IrrigatingMachineSettings.h"
#include "game/machines/PlayerController.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/profile/IUser.h"
#include "game/profile/InstallProfile.h"
#include "game/profile/RewardItem.h"
#include "game/ui/UISystem.h"

#include <functional>

namespace furrow {

namespace {

constexpr const char* kTractorCategory = "Tractor Settings";
constexpr const char* kPersonCategory = "Person Settings";
constexpr const char* kFieldAffectorCategory = "PlantingField Affector Settings";
constexpr const char* kRoadAffectorCategory = "Road Affector Settings";
constexpr const char* kIrrigatingCategory = "Irrigating Machine Settings";

// A value of a record that may be missing from the settings: shown as 0 then.
template <class Record>
std::function<float()> DebugMenuValue(std::function<const Record*()> record, float Record::*field) {
    // The closure keeps the lookup and the member pointer, not the record itself. Each read
    // therefore repeats the lookup, and a null result gives 0 instead of a dereference.
    return [record, field] {
        const Record* found = record();
        return found ? found->*field : 0.0f;
    };
}

} // namespace

void CustomDebugMenu::Construct(engine::Container& container, engine::SceneManager& scenes,
                                LevelFlowController& levelFlowController,
                                CharacterSettings& characterSettings, SpeedAffectorSettings& affectorSettings,
                                IrrigatingMachineSettings& irrigatingMachineSettings,
                                IProgressData* progressData, IUser* user) {
    _container = &container;
    _scenes = &scenes;
    _levelFlowController = &levelFlowController;
    _characterSettings = &characterSettings;
    _affectorSettings = &affectorSettings;
    _irrigatingMachineSettings = &irrigatingMachineSettings;
    // These two arrive as pointers and may be null, so PrevLevel and AddCoins test them before
    // use. The services passed by reference are used without a test.
    _progressData = progressData;
    _user = user;
}

// The first call builds the list and later calls return the same object. DebugMenu relies on that:
// Dispose calls Options again to name the very list that Initialize added.
std::shared_ptr<engine::DebugOptions> CustomDebugMenu::Options() {
    if (_options)
        return _options;
    _options = std::make_shared<engine::DebugOptions>("Furrow");
    engine::DebugOptions& o = *_options;
    // Shown, not edited: the panel is for reading the tuning on a device.
    auto machine = [this] { return _characterSettings->GetMachineConfig(CharacterControllerType::Machine); };
    // Like the other lookups here, this runs when an entry is read. It goes through `this` to
    // reach the settings pointer.
    auto person = [this] { return _characterSettings->GetMachineConfig(CharacterControllerType::Person); };
    o.AddFloat(kTractorCategory, "TractorAcceleration",
               DebugMenuValue<CharacterConfig>(machine, &CharacterConfig::Acceleration));
    o.AddFloat(kTractorCategory, "TractorPushMaxDistanceDelta",
               DebugMenuValue<CharacterConfig>(machine, &CharacterConfig::PushMaxDistanceDelta));
    o.AddFloat(kTractorCategory, "TractorRotationSpeed",
               DebugMenuValue<CharacterConfig>(machine, &CharacterConfig::RotationSpeed));
    o.AddFloat(kTractorCategory, "TractorWheelAngleRotationSpeed",
               DebugMenuValue<CharacterConfig>(machine, &CharacterConfig::WheelAngleRotationSpeed));
    o.AddFloat(kPersonCategory, "PersonAcceleration",
               DebugMenuValue<CharacterConfig>(person, &CharacterConfig::Acceleration));
    o.AddFloat(kPersonCategory, "PersonPushMaxDistanceDelta",
               DebugMenuValue<CharacterConfig>(person, &CharacterConfig::PushMaxDistanceDelta));
    o.AddFloat(kPersonCategory, "PersonRotationSpeed",
               DebugMenuValue<CharacterConfig>(person, &CharacterConfig::RotationSpeed));
    auto field = [this] {
        return _affectorSettings->GetSpeedAffectorConfig(SpeedAffectorType::PlantingField);
    };
    auto road = [this] { return _affectorSettings->GetSpeedAffectorConfig(SpeedAffectorType::Road); };
    o.AddFloat(kFieldAffectorCategory, "PlantingFieldAdditionalSpeed",
               DebugMenuValue<SpeedAffectorConfig>(field, &SpeedAffectorConfig::AdditionalSpeed));
    o.AddFloat(kFieldAffectorCategory, "PlantingFieldAdditionalRotationSpeed",
               DebugMenuValue<SpeedAffectorConfig>(field, &SpeedAffectorConfig::AdditionalRotationSpeed));
    o.AddFloat(kRoadAffectorCategory, "RoadAdditionalSpeed",
               DebugMenuValue<SpeedAffectorConfig>(road, &SpeedAffectorConfig::AdditionalSpeed));
    o.AddFloat(kRoadAffectorCategory, "RoadAdditionalRotationSpeed",
               DebugMenuValue<SpeedAffectorConfig>(road, &SpeedAffectorConfig::AdditionalRotationSpeed));
    // Construct must have run by now, because the pointer is dereferenced here. The four getters
    // below hold a reference to the settings object, so they read its present values and need it
    // to outlive the list.
    IrrigatingMachineSettings& irrigating = *_irrigatingMachineSettings;
    o.AddFloat(kIrrigatingCategory, "IrrigatingMachineTickDelay",
               [&irrigating] { return irrigating.TickDelay(); });
    o.AddFloat(kIrrigatingCategory, "IrrigatingMachineSpendingPerTick",
               [&irrigating] { return irrigating.SpendingPerTick(); });
    o.AddFloat(kIrrigatingCategory, "IrrigatingMachineRefillTickDelay",
               [&irrigating] { return irrigating.RefillTickDelay(); });
    o.AddFloat(kIrrigatingCategory, "IrrigatingMachineRefillTickAmount",
               [&irrigating] { return irrigating.RefillTickAmount(); });

    o.AddCommand("CompleteLevel", [this] { CompleteLevel(); });
    o.AddCommand("ReloadLevel", [this] { ReloadLevel(); });
    o.AddCommand("PrevLevel", [this] { PrevLevel(); });
    // The last argument is the question the panel asks. Calling ClearStoredData directly skips it
    // and wipes at once.
    o.AddCommand(
        "ClearStoredData", [this] { ClearStoredData(); },
        "Delete all saved progress and start as a new player?");
    o.AddCommand("ToggleUI", [this] { ToggleUI(); });
    o.AddCommand("AddCoins", [this] { AddCoins(); });
    o.AddCommand("AddHarvest", [this] { AddHarvest(); });
    return _options;
}

void CustomDebugMenu::CompleteLevel() {
    _levelFlowController->Complete();
}

void CustomDebugMenu::ReloadLevel() {
    // The load is started and its task let go, so this returns without waiting for the level to be
    // ready.
    _levelFlowController->Load().Forget();
}

void CustomDebugMenu::PrevLevel() {
    // Without progress data there is no index to step back from, so the reload is skipped as well.
    if (!_progressData)
        return;
    // The index is stored before the reload so that the load comes after the change. Index 3
    // becomes 2. Nothing is clamped here: at 0 the setter is handed -1, so keeping the first level
    // first rests with it.
    _progressData->SetLevelIndex(_progressData->LevelIndex() - 1);
    ReloadLevel();
}

void CustomDebugMenu::ClearStoredData() {
    // The wipe comes first, so the reload starts from the emptied profile.
    WipeProfile(*_container);
    ReloadLevel();
}

void CustomDebugMenu::ToggleUI() {
    // The flag starts true, so the first call passes false and the second true. It flips even when
    // no UISystem is found.
    _isUIActive = !_isUIActive;
    if (UISystem* ui = FindUISystem())
        ui->ToggleUI(_isUIActive);
}

void CustomDebugMenu::AddCoins() {
    // The coins arrive as a Money reward of 10000 through ClaimReward, not by setting a balance.
    if (_user)
        _user->ClaimReward(RewardItem(RewardType::Money, AddCoinsAmount));
}

void CustomDebugMenu::AddHarvest() {
    // Each lookup passes a null on to the next, so the single test below covers no active scene,
    // no player in it and no backpack on the player.
    engine::Scene* scene = _scenes->ActiveScene();
    PlayerController* player = scene ? scene->FindComponent<PlayerController>() : nullptr;
    IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr;
    if (!backpack)
        return;
    // Collect takes a type and no amount, so the quantity comes from repetition: a table of three
    // types would mean 3000 calls.
    for (const auto& entry : EnumTable<HarvestType>::Entries)
        for (int i = 0; i < AddHarvestCount; ++i)
            backpack->Collect(entry.Value);
}

UISystem* CustomDebugMenu::FindUISystem() const {
    return _container->TryResolve<UISystem>();
}

} // namespace furrow
