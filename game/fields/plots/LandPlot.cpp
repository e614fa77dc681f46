/*
 * Runs a plot of land through its life: content and injected services come first, then Create
 * checks the setup and prepares the purchase area and conditions, Prepare gives the plot its
 * index, and Refresh brings the scene in line with the level data. Whether the plot is bought is
 * not stored here but looked up by index each time. The two _isWas flags only remember what was
 * last seen, so that each change during play is announced once.
 */
#include "game/fields/plots/LandPlot.h"

#include "engine/core/Transform.h"
#include "game/fields/Field.h"
#include "game/fields/PlantingField.h"
#include "game/fields/plots/InteractableLandPlotArea.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"

#include <stdexcept>
#include <utility>

namespace furrow {

void LandPlot::Describe(engine::ContentFields<LandPlot>& fields) {
    fields.Field("UnlockConfig", &LandPlot::_unlockConfig);
    fields.Field("_showTransform", &LandPlot::_showTransform);
    fields.Field("_isIgnoreLandPlotPurchasingTransition", &LandPlot::_isIgnoreLandPlotPurchasingTransition);
    fields.Field("_lockedGroup", &LandPlot::_lockedGroup).Required();
    fields.Field("_unlockedGroup", &LandPlot::_unlockedGroup).Required();
    fields.Field("_purchaseArea", &LandPlot::_purchaseArea).Required();
    fields.Field("_hasPlantingField", &LandPlot::_hasPlantingField);
    fields.Field("_plantingField", &LandPlot::_plantingField);
}

// Copies the authored fields and the services only. The index, the created mark, the _isWas flags
// and the events are left out, so a clone goes through Create and Prepare itself and does not
// inherit the source's listeners.
LandPlot::LandPlot(const LandPlot& other)
    : engine::Component(other), _unlockConfig(other._unlockConfig), _showTransform(other._showTransform),
      _isIgnoreLandPlotPurchasingTransition(other._isIgnoreLandPlotPurchasingTransition),
      _lockedGroup(other._lockedGroup), _unlockedGroup(other._unlockedGroup),
      _purchaseArea(other._purchaseArea), _hasPlantingField(other._hasPlantingField),
      _plantingField(other._plantingField), _levelData(other._levelData),
      _levelFlowController(other._levelFlowController) {}

// The copied handles still point at the source's objects; without this step a clone would switch
// the source's groups on and off.
void LandPlot::OnCloned(const engine::CloneMap& map) {
    for (UnlockConditionConfig& condition : _unlockConfig.UnlockConditions)
        condition._landPlot = map.Remap(condition._landPlot);
    _showTransform = map.Remap(_showTransform);
    _lockedGroup = map.Remap(_lockedGroup);
    _unlockedGroup = map.Remap(_unlockedGroup);
    _purchaseArea = map.Remap(_purchaseArea);
    _plantingField = map.Remap(_plantingField);
}

void LandPlot::SetAuthored(UnlockConfig unlockConfig, engine::SceneObject* lockedGroup,
                           engine::SceneObject* unlockedGroup, InteractableLandPlotArea* purchaseArea,
                           bool isIgnoreLandPlotPurchasingTransition) {
    _unlockConfig = std::move(unlockConfig);
    _lockedGroup = lockedGroup ? lockedGroup->Weak() : nullptr;
    _unlockedGroup = unlockedGroup ? unlockedGroup->Weak() : nullptr;
    _purchaseArea = WeakRef(purchaseArea);
    _isIgnoreLandPlotPurchasingTransition = isIgnoreLandPlotPurchasingTransition;
}

void LandPlot::Construct(ILevelData& levelData, LevelFlowController& levelFlowController) {
    _levelData = &levelData;
    _levelFlowController = &levelFlowController;
}

// Works once, and Prepare calls it too, so it does not matter which of the two comes first.
// Construct must come earlier: without level data the conditions are not set up, and a later call
// will not make up for it.
void LandPlot::Create() {
    if (_isCreated)
        return;
    _isCreated = true;
    if (_unlockConfig.PriceData.Type() != CurrencyType::Money)
        throw std::invalid_argument("LandPlot on " + Object().Path() + ": UnlockConfig.PriceData is in " +
                                    EnumTraits<CurrencyType>::ToName(_unlockConfig.PriceData.Type()) +
                                    ", land is paid in Money");
    if (_hasPlantingField && !_plantingField.Get())
        throw std::invalid_argument("LandPlot on " + Object().Path() +
                                    ": _hasPlantingField is set but _plantingField names no field");
    if (InteractableLandPlotArea* area = _purchaseArea.Get())
        area->Prepare(*this);
    if (_levelData)
        for (UnlockConditionConfig& condition : _unlockConfig.UnlockConditions)
            condition.Setup(*_levelData);
}

// The index is also the plot's position in the level's records, and its field gets the same one.
void LandPlot::Prepare(int index) {
    Create();
    _index = index;
    if (Field* field = GetField())
        field->Prepare(index);
}

engine::Transform& LandPlot::ShowTransform() {
    engine::SceneObject* point = _showTransform.Get();
    return point ? point->GetTransform() : GetTransform();
}

bool LandPlot::IsLevelStarted() const {
    return _levelFlowController && _levelFlowController->IsStarted();
}

// Once the day has ended its records are forgotten while the farm still runs until the next one loads:
// a plot without a record is not bought.
bool LandPlot::IsPurchased() const {
    // The bounds are tested before the lookup: with 3 records, indices 0 to 2 reach it, while 3 or
    // a negative index simply means not bought.
    return _levelData && _index >= 0 && static_cast<size_t>(_index) < _levelData->LandPlotConfigs().size() &&
           _levelData->IsLandPlotPurchased(_index);
}

bool LandPlot::IsAvailableToPurchase() {
    const bool result = AreUnlockConditionsMet(_unlockConfig.UnlockConditions);
    if (!IsLevelStarted()) {
        _isWasAvailable = result;
    } else if (result && !_isWasAvailable) {
        // Set before the event goes out, so a listener that asks again from inside its handler
        // does not raise it a second time.
        _isWasAvailable = true;
        _availabilityChanged.Invoke(*this);
    }
    return result;
}

PlantingField* LandPlot::GetPlantingField() const {
    Field* field = GetField();
    return field ? field->ParentField() : nullptr;
}

void LandPlot::Refresh() {
    // Read once, so the groups and the field below all follow the same answer even if a listener
    // changes something in between.
    const bool purchased = IsPurchased();
    // Switches the plot's own object. The field is switched further down only if it sits on
    // another object; otherwise an unbought plot would hide itself along with its offer.
    Object().SetActive(IsAvailableToPurchase());
    // A plot already bought at load is seen by a Refresh before the start, which sets the flag
    // through the else branch and so keeps it quiet later. One bought during play finds the flag
    // false and is announced; the next Refresh finds it true.
    if (purchased && IsLevelStarted() && !_isWasPurchased) {
        _isWasPurchased = true;
        // Holds back only the announcement; the flag is set and the groups change all the same.
        if (!_isIgnoreLandPlotPurchasingTransition)
            _purchased.Invoke(*this);
    } else {
        _isWasPurchased = purchased;
    }
    if (engine::SceneObject* locked = _lockedGroup.Get())
        locked->SetActive(!purchased);
    if (engine::SceneObject* unlocked = _unlockedGroup.Get())
        unlocked->SetActive(purchased);
    // The field sits beside the unlocked group in the scene and belongs to the same look.
    if (Field* field = GetField(); field && &field->Object() != &Object())
        field->Object().SetActive(purchased);
    if (InteractableLandPlotArea* area = _purchaseArea.Get())
        area->Refresh();
}

} // namespace furrow
