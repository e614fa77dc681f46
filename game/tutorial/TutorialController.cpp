/*
 * Drives the tutorial from one stored step. Game events arrive through subscriptions, a handler
 * checks that the event fits the current step, and TryStartNextStep then advances it, unlocks
 * objects, shows the message and moves the arrow. The step lives in the tutorial data, not here,
 * so Awake can rebuild the unlocked scene of a resumed game. Injection must come before Awake,
 * which throws without the services it requires.
 */
#include "game/tutorial/TutorialController.h"

#include "engine/core/SceneObject.h"
#include "game/buildings/BuildingsData.h"
#include "game/buildings/CameraZones.h"
#include "game/buildings/Merchant.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/plots/InteractableLandPlotArea.h"
#include "game/fields/plots/LandPlot.h"
#include "game/frame/EnumExtensions.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/profile/ITutorialData.h"
#include "game/services/IAnalyticsService.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/ui/UITutorialMessage.h"
#include "game/ui/Window.h"
#include "game/ui/hud/MerchantPopup.h"
#include "game/ui/hud/UpgradePopup.h"

#include <stdexcept>
#include <typeinfo>

namespace furrow {

void TutorialController::Describe(engine::ContentFields<TutorialController>& fields) {
    // The authored order matters: Awake unlocks from the first entry up to the current step's.
    fields.Field("_unlockConfigs", &TutorialController::_unlockConfigs);
    fields.Field("_purchaseArea", &TutorialController::_purchaseArea).Required();
    fields.Field("_plantingField", &TutorialController::_plantingField).Required();
    fields.Field("_finishArea", &TutorialController::_finishArea).Required();
    fields.Field("_tutorialArrow", &TutorialController::_tutorialArrow).Required();
    fields.Field("_buildingsData", &TutorialController::_buildingsData).Required();
}

TutorialStep TutorialController::CurrentStep() const {
    return _tutorialData->Step().Value();
}

// Returns the first match if a step is listed twice, and null for a step without an entry. The
// pointer leads into _unlockConfigs, so it holds only while that list is unchanged.
const TutorialUnlockConfig* TutorialController::ConfigOf(TutorialStep step) const {
    for (const TutorialUnlockConfig& config : _unlockConfigs)
        if (config.Step == step)
            return &config;
    return nullptr;
}

bool TutorialController::IsLandStep(TutorialStep step) {
    return step == TutorialStep::PlantingLand || step == TutorialStep::IrrigatingLand ||
           step == TutorialStep::CollectHarvest;
}

// ---------------------------------------------------------------- creation

void TutorialController::Awake() {
    if (!_tutorialData || !_levelFlowController || !_levelData || !_globalData)
        throw std::logic_error("TutorialController on " + Object().Path() + " was created before injection");
    if (_tutorialData->IsCompleted()) {
        SetEnabled(false);
        return;
    }
    // Everything is hidden first, so the loops below only have to switch on what has been reached.
    for (const TutorialUnlockConfig& config : _unlockConfigs)
        for (const auto& object : config.UnlockedObjects)
            if (engine::SceneObject* target = object.Get())
                target->SetActive(false);
    // A resumed game: everything the steps up to the stored one unlocked, in authored order.
    const TutorialStep current = CurrentStep();
    // A step without an entry gives no place to stop at, so everything stays hidden.
    if (!ConfigOf(current))
        return;
    for (const TutorialUnlockConfig& config : _unlockConfigs) {
        for (const auto& object : config.UnlockedObjects)
            if (engine::SceneObject* target = object.Get())
                target->SetActive(true);
        // Checked after the unlocking, so the current step's own objects are included: with
        // entries A, B, C and current step B, those of A and B are on and those of C stay off.
        if (config.Step == current)
            break;
    }
}

void TutorialController::OnEnable() {
    // Disabled at creation, a finished tutorial listens to nothing.
    if (_tutorialData->IsCompleted())
        return;
    _container.Subscribe(_levelFlowController->Started(), [this] { OnLevelStarted(); });
    _container.Subscribe(_levelData->LandPlotPurchased(), [this](int) { OnLandPlotPurchased(); });
    if (FieldsArea* finish = _finishArea.Get())
        _container.Subscribe(finish->Interacted(), [this] { OnFinishAreaEntered(); });
    _container.Subscribe(Window::Hidden(), [this](Window& window) { OnWindowHidden(window); });
    // An observable value, so a field the player is already in is reported before OnEnable
    // returns.
    _container.Subscribe(_globalData->PlantingField(), [this](const engine::Handle<PlantingField>& field) {
        OnPlantingFieldChanged(field.Get());
    });
}

// _container lasts as long as the component is enabled, _fieldContainer only as long as the player
// stays in one field; both must be emptied here.
void TutorialController::OnDisable() {
    _container.FreeAllSubscribers();
    _fieldContainer.FreeAllSubscribers();
}

// ---------------------------------------------------------------- steps

void TutorialController::TryStartNextStep() {
    // Reported before the step changes, while the finished step is still the current one. Leaving
    // Start counts as no completion.
    if (CurrentStep() != TutorialStep::Start && _analyticsService)
        _analyticsService->TutorialStepCompleted();
    // Must come before the two refreshes, which read the current step again.
    _tutorialData->SetupStep(EnumExtensions::Next(CurrentStep()));
    Refresh();
    RefreshState();
    if (_analyticsService)
        _analyticsService->TutorialStepStarted(static_cast<int>(CurrentStep()));
    // Reached after the last step. This can run inside a handler whose subscription is dropped by
    // the disabling, which the container allows.
    if (_tutorialData->IsCompleted())
        SetEnabled(false);
}

// Only switches objects on, so running it again for the same step changes nothing but shows the
// message once more.
void TutorialController::Refresh() {
    const TutorialUnlockConfig* config = ConfigOf(CurrentStep());
    if (!config)
        return;
    for (const auto& object : config->UnlockedObjects)
        if (engine::SceneObject* target = object.Get())
            target->SetActive(true);
    if (!config->StepDescription.empty() && _tutorialMessage)
        _tutorialMessage->Show(config->StepDescription, config->IsHideNeeded);
}

void TutorialController::PointAtPlantingField() {
    TutorialArrow* arrow = _tutorialArrow.Get();
    if (PlantingField* field = _plantingField.Get(); arrow && field)
        arrow->Setup(field->GetTransform(), ArrowActivationType::Prioritized);
}

// Chooses the arrow's target from the step alone. A step without a target, or whose target is
// gone, hides the arrow.
void TutorialController::RefreshState() {
    TutorialArrow* arrow = _tutorialArrow.Get();
    if (!arrow)
        return;
    const BuildingsData* buildings = _buildingsData.Get();
    engine::Transform* target = nullptr;
    switch (CurrentStep()) {
    case TutorialStep::BuyField:
        if (PurchaseArea* area = _purchaseArea.Get())
            target = &area->GetTransform();
        break;
    case TutorialStep::PlantingLand:
    case TutorialStep::IrrigatingLand:
    case TutorialStep::CollectHarvest:
        // In a field, the field itself is the guide.
        if (!_globalData->PlantingField().Value().Get())
            PointAtPlantingField();
        // Skips the shared ending, where the null target would hide the arrow that was just
        // pointed.
        return;
    case TutorialStep::HandOverHarvest:
        if (Merchant* merchant = buildings ? buildings->Merchant() : nullptr)
            target = &merchant->GetTransform();
        break;
    case TutorialStep::UpgradeMachine:
        if (engine::SceneObject* building = buildings ? buildings->UpgradeBuilding() : nullptr)
            target = &building->GetTransform();
        break;
    case TutorialStep::FinishInteract:
        if (FieldsArea* finish = _finishArea.Get())
            target = &finish->GetTransform();
        break;
    default:
        break;
    }
    if (target)
        arrow->Setup(*target, ArrowActivationType::Prioritized);
    else
        arrow->Hide();
}

// ---------------------------------------------------------------- events

void TutorialController::OnLevelStarted() {
    if (CurrentStep() == TutorialStep::Start)
        TryStartNextStep();
    else
        RefreshState();
    // A resumed tutorial says its step again at every level start.
    Refresh();
}

void TutorialController::OnLandPlotPurchased() {
    // Plots can also be bought during other steps; those purchases must not advance the tutorial.
    if (CurrentStep() == TutorialStep::BuyField)
        TryStartNextStep();
}

void TutorialController::OnPlantingFieldChanged(PlantingField* field) {
    if (!field) {
        // Outside a field no stage is watched, and during a land step the arrow leads the player
        // back.
        _fieldContainer.FreeAllSubscribers();
        if (IsLandStep(CurrentStep()))
            PointAtPlantingField();
        return;
    }
    // A field entered straight from another one must not keep reporting the other's stages.
    _fieldContainer.FreeAllSubscribers();
    // Reported at once: a field entered in the state a step waits for completes that step now.
    _fieldContainer.Subscribe(field->CurrentState(), [this](IFieldState* const& state) {
        if (state)
            TryCompleteLandStage(state->Type());
    });
    // The step is read only now because the subscription above may have advanced it. Entering a
    // field in the Planting state during CollectHarvest moves on at once, and an arrow set for a
    // step outside the field must then stay.
    if (IsLandStep(CurrentStep()))
        if (TutorialArrow* arrow = _tutorialArrow.Get())
            arrow->Hide();
    if (const IFieldState* state = field->CurrentState().Value())
        TryCompleteLandStage(state->Type());
}

// A land step ends when the field reaches the state that follows its work: Irrigating means the
// planting is done, and Planting again means the harvest is collected. Each state matches one step
// only, so reporting Irrigating twice ends PlantingLand once; IrrigatingLand waits for Harvesting.
void TutorialController::TryCompleteLandStage(SowingStateType type) {
    const TutorialStep step = CurrentStep();
    if ((type == SowingStateType::Irrigating && step == TutorialStep::PlantingLand) ||
        (type == SowingStateType::Harvesting && step == TutorialStep::IrrigatingLand) ||
        (type == SowingStateType::Planting && step == TutorialStep::CollectHarvest))
        TryStartNextStep();
}

// Closing the popup completes the step, whatever was done in it.
void TutorialController::OnWindowHidden(Window& window) {
    const std::type_info& type = typeid(window);
    // The exact type: a popup derived from one of these is another popup.
    if (type == typeid(UpgradePopup) && CurrentStep() == TutorialStep::UpgradeMachine)
        TryStartNextStep();
    else if (type == typeid(MerchantPopup) && CurrentStep() == TutorialStep::HandOverHarvest)
        TryStartNextStep();
}

void TutorialController::OnFinishAreaEntered() {
    // The area can be entered at any time, so entries during earlier steps are ignored.
    if (CurrentStep() == TutorialStep::FinishInteract)
        TryStartNextStep();
}

} // namespace furrow
