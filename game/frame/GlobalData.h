// The process-wide register of the current level's shared objects: the player, the field the player
// stands in, the land plot controller, two user-interface roots, and the fill progress of the activation
// area the player stands in. Setters replace the previous value; nothing is cleared when a level unloads.
#pragma once

#include "engine/core/Handle.h"
#include "engine/reactive/ReactiveProperty.h"

namespace furrow {

class PlayerController;
class PlantingField;
class LandPlotController;
class InGameUISystem;
class UICurrencyBar;
class IFarmer;
class IHarvestIconTarget;

// References are weak: once a level unloads, an object of it reads as none until the next level's
// object replaces it, instead of pointing at freed memory.
class GlobalData {
public:
    const engine::ReadOnlyReactiveProperty<engine::Handle<furrow::PlayerController>>&
    PlayerController() const {
        return _playerController;
    }
    const engine::ReadOnlyReactiveProperty<engine::Handle<furrow::PlantingField>>& PlantingField() const {
        return _plantingField;
    }
    furrow::LandPlotController* LandPlotController() const { return _landPlotController.Get(); }
    furrow::InGameUISystem* InGameUISystem() const { return _inGameUISystem.Get(); }
    furrow::UICurrencyBar* UICurrencyBar() const { return _uiCurrencyBar.Get(); }
    const engine::ReadOnlyReactiveProperty<float>& EnterNormalizedProgress() const {
        return _enterNormalizedProgress;
    }
    // The player and the currency bar again, as the layers below their classes see them: the fields
    // know the player only as a farmer, and a flying crop the bar only as the target of its icon.
    furrow::IFarmer* PlayerFarmer() const { return _playerFarmer.Get(); }
    furrow::IHarvestIconTarget* HarvestIconTarget() const { return _harvestIconTarget.Get(); }

    // Templates, so the caller, who knows the class, hands over the narrow view with the object; the view
    // is set first, so observers of the player already find it.
    template <class Player>
    void SetPlayerController(engine::Handle<Player> controller) {
        _playerFarmer = controller;
        _playerController.Set(std::move(controller));
    }
    // Observers hear only of a field that differs from the current one.
    void SetPlantingField(engine::Handle<furrow::PlantingField> field) {
        _plantingField.Set(std::move(field));
    }
    void SetPlantingFieldController(engine::Handle<furrow::LandPlotController> controller) {
        _landPlotController = std::move(controller);
    }
    void SetInGameUISystem(engine::Handle<furrow::InGameUISystem> system) {
        _inGameUISystem = std::move(system);
    }
    template <class Bar>
    void SetUICurrencyBar(engine::Handle<Bar> bar) {
        _harvestIconTarget = bar;
        _uiCurrencyBar = std::move(bar);
    }
    void SetEnterNormalizedProgress(float progress) { _enterNormalizedProgress.Set(progress); }

private:
    engine::ReactiveProperty<engine::Handle<furrow::PlayerController>> _playerController;
    engine::ReactiveProperty<engine::Handle<furrow::PlantingField>> _plantingField;
    engine::Handle<furrow::LandPlotController> _landPlotController;
    engine::Handle<furrow::InGameUISystem> _inGameUISystem;
    engine::Handle<furrow::UICurrencyBar> _uiCurrencyBar;
    engine::Handle<furrow::IFarmer> _playerFarmer;
    engine::Handle<furrow::IHarvestIconTarget> _harvestIconTarget;
    engine::ReactiveProperty<float> _enterNormalizedProgress{0.0f};
};

} // namespace furrow
