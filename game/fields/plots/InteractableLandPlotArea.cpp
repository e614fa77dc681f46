/*
 * Works out whether a plot's purchase zone can be used, and shows or hides it accordingly. Prepare
 * has to run before the first Refresh, since it links the plot and sets up the conditions that
 * Refresh relies on.
 */
#include "game/fields/plots/InteractableLandPlotArea.h"

#include "engine/physics/Collider.h"
#include "game/fields/plots/LandPlot.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"

namespace furrow {

void InteractableLandPlotArea::OnCloned(const engine::CloneMap& map) {
    ActivatableArea::OnCloned(map);
    for (UnlockConditionConfig& condition : _unlockConditions)
        condition._landPlot = map.Remap(condition._landPlot);
    _landPlot = map.Remap(_landPlot);
}

void InteractableLandPlotArea::Prepare(LandPlot& landPlot) {
    _landPlot = WeakRef(&landPlot);
    if (_levelData)
        for (UnlockConditionConfig& condition : _unlockConditions)
            condition.Setup(*_levelData);
}

bool InteractableLandPlotArea::IsAvailableToPurchase() {
    const bool result = AreUnlockConditionsMet(_unlockConditions);
    if (!_levelFlowController || !_levelFlowController->IsStarted()) {
        // Until the level starts the flag just follows the result, so a zone buyable from the
        // outset is never announced. Afterwards it only goes from false to true, which limits the
        // event to one.
        _isWasAvailable = result;
    } else if (result && !_isWasAvailable) {
        _isWasAvailable = true;
        _availabilityChanged.Invoke(*this);
    }
    return result;
}

bool InteractableLandPlotArea::IsPurchased() const {
    const LandPlot* plot = _landPlot.Get();
    return plot && plot->IsPurchased();
}

engine::Collider* InteractableLandPlotArea::OwnCollider() const {
    return Object().GetComponent<engine::Collider>();
}

void PurchaseArea::Refresh() {
    // Asked first and unconditionally, as the call also updates the flag and may raise the event.
    const bool available = IsAvailableToPurchase();
    Object().SetActive(!IsPurchased() && available);
    if (engine::Collider* collider = OwnCollider())
        collider->SetEnabled(available);
}

} // namespace furrow
