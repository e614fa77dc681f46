/*
 * Keeps the in-play window in step with the game through nested subscriptions: the current field
 * leads to its stage, and the stage to its progress, while the player leads to the body. The
 * stage, its progress and the body have separate containers, so a new field or player drops what
 * hung below the old one before being followed. Field and body changes both end in
 * RefreshProgressGroup, which shows the progress panel when both conditions hold.
 * _currentSowingTileState remembers the previous stage, which separates a stage just finished from
 * the first one seen. Purchases and the next-day button run beside this chain.
 */
#include "game/ui/hud/GameWindow.h"

#include "game/fields/HarvestSettings.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/fields/plots/LandPlot.h"
#include "game/fields/plots/LandPlotController.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/frame/LevelFlowController.h"
#include "game/machines/ICharacterState.h"
#include "game/machines/PlayerController.h"
#include "game/profile/ITutorialData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace furrow {

namespace {

// An empty handle is skipped, so a window without one of these objects still updates the others.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* shown = object.Get())
        shown->SetActive(active);
}

void Tint(const engine::Handle<engine::UiImage>& image, engine::Rgba color) {
    if (engine::UiImage* shown = image.Get())
        shown->SetColor(color);
}

} // namespace

void GameWindow::Describe(engine::ContentFields<GameWindow>& fields) {
    fields.Inherit<Window>();
    fields.Field("_stageImage", &GameWindow::_stageImage);
    fields.Field("_harvestImage", &GameWindow::_harvestImage);
    fields.Field("_tutorialHand", &GameWindow::_tutorialHand);
    fields.Field("_progressGroup", &GameWindow::_progressGroup);
    fields.Field("_harvestStageImage", &GameWindow::_harvestStageImage);
    fields.Field("_progressImage", &GameWindow::_progressImage);
    fields.Field("_stageNameLabel", &GameWindow::_stageNameLabel);
    fields.Field("_percentageLabel", &GameWindow::_percentageLabel);
    fields.Field("_completedGroup", &GameWindow::_completedGroup);
    fields.Field("_stageAppearController", &GameWindow::_stageAppearController);
    fields.Field("_stageConfigs", &GameWindow::_stageConfigs);
    fields.Field("_announcer", &GameWindow::_announcer);
    fields.Field("_newPlantingField", &GameWindow::_newPlantingField);
    fields.Field("_nextDayButton", &GameWindow::_nextDayButton);
}

void GameWindow::Construct(IUser& user, UISystem& uiSystem, GlobalData& globalData,
                           HarvestSettings& harvestSettings, ITutorialData& tutorialData,
                           LevelFlowController* levelFlowController, ILevelData* levelData) {
    Window::Construct(user, uiSystem);
    _globalData = &globalData;
    _harvestSettings = &harvestSettings;
    _tutorialData = &tutorialData;
    _levelFlowController = levelFlowController;
    _levelData = levelData;
}

void GameWindow::Awake() {
    Window::Awake();
    // Subscribed here and not in OnEnable: OnDisable leaves this subscription alone, so hiding the
    // window does not drop the handler.
    if (engine::Button* button = _nextDayButton.Get())
        _nextDayClicked = button->OnClick().Subscribe([this] {
            if (_levelFlowController)
                _levelFlowController->Complete();
        });
}

void GameWindow::Refresh() {
    const LandPlotController* plots = _globalData ? _globalData->LandPlotController() : nullptr;
    if (engine::Button* button = _nextDayButton.Get())
        button->Object().SetActive(plots && plots->IsCompleted());
}

void GameWindow::OnLandPlotPurchased(int index) {
    // The last payment lands after the wallet's change: the next-day rule is asked again here.
    Refresh();
    const LandPlotController* plots = _globalData ? _globalData->LandPlotController() : nullptr;
    // The sign is tested before the cast, which would turn -1 into a huge size_t. A bad index ends
    // the announcement but not the button's refresh above.
    if (!plots || index < 0 || static_cast<size_t>(index) >= plots->LandPlots().size())
        return;
    const LandPlot* plot = plots->LandPlots()[static_cast<size_t>(index)].Get();
    const PlantingField* field = plot ? plot->GetPlantingField() : nullptr;
    if (UINewPlantingField* announcement = _newPlantingField.Get(); announcement && field)
        announcement->Show(field->HarvestType);
}

int GameWindow::Percentage(float progress) {
    // Truncated, so a stage shows 100 only once it is done; NaN reads as nothing done.
    const float percent = std::trunc(progress * 100.0f);
    // Written as a negated test because a comparison with NaN is false, so NaN lands here along
    // with zero and negatives. A progress of 0.996 passes as 99.6 cut to 99.
    if (!(percent > 0))
        return 0;
    // The upper limit is tested before the cast, since converting a float beyond int's range is
    // undefined; a progress of 1.2 gives 100.
    return percent >= 100 ? 100 : static_cast<int>(percent);
}

// The first match wins when a type is configured twice. On null the callers leave the previous
// colour and name in place.
const PlantingFieldConfig* GameWindow::GetConfig(SowingStateType type) const {
    for (const PlantingFieldConfig& config : _stageConfigs)
        if (config.Type == type)
            return &config;
    return nullptr;
}

void GameWindow::OnEnable() {
    Window::OnEnable();
    if (_levelData)
        _landPlotPurchased =
            _levelData->LandPlotPurchased().Subscribe([this](int index) { OnLandPlotPurchased(index); });
    if (!_globalData)
        return;
    _container.Subscribe(_globalData->PlantingField(), [this](const engine::Handle<PlantingField>& field) {
        OnPlantingFieldChanged(field.Get());
    });
    _container.Subscribe(
        _globalData->PlayerController(),
        [this](const engine::Handle<PlayerController>& player) { OnPlayerChanged(player.Get()); });
}

void GameWindow::OnDisable() {
    Window::OnDisable();
    _landPlotPurchased.Dispose();
    _fieldSubscribersContainer.FreeAllSubscribers();
    _fieldProgressSubscribersContainer.FreeAllSubscribers();
    _playerSubscribersContainer.FreeAllSubscribers();
    // Forgotten so that the first stage reported after the window is shown again is not cheered as
    // a finished one.
    _currentSowingTileState = nullptr;
}

// The level's player may arrive after the window is up: its body is followed from then on.
void GameWindow::OnPlayerChanged(PlayerController* player) {
    _playerSubscribersContainer.FreeAllSubscribers();
    if (player)
        _playerSubscribersContainer.Subscribe(
            player->CharacterController().CurrentState(),
            [this](ICharacterState* const& state) { OnCharacterStateChanged(state); });
    else
        RefreshProgressGroup();
}

void GameWindow::OnPlantingFieldChanged(PlantingField* field) {
    SetActive(_tutorialHand, _tutorialData && !_tutorialData->IsCompleted());
    if (field) {
        if (const IFieldState* state = field->CurrentState().Value())
            if (const PlantingFieldConfig* config = GetConfig(state->Type()))
                Tint(_stageImage, config->IconColor);
        if (const HarvestVisualConfig* visual =
                _harvestSettings ? _harvestSettings->GetVisualConfig(field->HarvestType) : nullptr)
            Tint(_harvestImage, visual->IconColor);
    }
    _fieldSubscribersContainer.FreeAllSubscribers();
    _fieldProgressSubscribersContainer.FreeAllSubscribers();
    // Cleared before the new subscription: with the old field's stage still here, driving from one
    // field to another would count as finishing a stage and bring the cheer.
    _currentSowingTileState = nullptr;
    if (field)
        _fieldSubscribersContainer.Subscribe(
            field->CurrentState(), [this](IFieldState* const& state) { OnFieldStateChanged(state); });
    RefreshProgressGroup();
}

void GameWindow::OnCharacterStateChanged(ICharacterState*) {
    RefreshProgressGroup();
}

bool GameWindow::InMachine() const {
    PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    const ICharacterState* body = player ? player->CharacterController().CurrentState().Value() : nullptr;
    return body && body->CharacterControllerType() == CharacterControllerType::Machine;
}

// The progress panel is the driver's: shown in the machine on a field.
void GameWindow::RefreshProgressGroup() {
    // Both conditions are read from the global data at each call, not taken from the handlers'
    // arguments, so it does not matter whether field, player or body changed last.
    const bool onField = _globalData && _globalData->PlantingField().Value().Get();
    SetActive(_progressGroup, onField && InMachine());
}

void GameWindow::OnFieldStateChanged(IFieldState* state) {
    // A null stage leaves the display as it is and clears the remembered stage, so the next one
    // brings no cheer.
    if (state) {
        if (BaseTweenController* appear = _stageAppearController.Get())
            appear->Play();
        if (const PlantingFieldConfig* config = GetConfig(state->Type())) {
            Tint(_harvestStageImage, config->IconColor);
            Tint(_stageImage, config->IconColor);
            if (engine::Text* label = _stageNameLabel.Get())
                label->SetText(config->Name);
        }
        // The old stage's progress has to be dropped, or two stages would write to the same label
        // and bar.
        _fieldProgressSubscribersContainer.FreeAllSubscribers();
        // A new stage starts its count again, so the label is rewritten even at an equal percentage.
        _currentPercentage = -1;
        _fieldProgressSubscribersContainer.Subscribe(state->Progress(),
                                                     [this](float progress) { OnProgressChanged(progress); });
        // A stage finished under the driver, not the first stage seen of a field.
        if (_currentSowingTileState && InMachine())
            if (UIScreenAnnouncer* announcer = _announcer.Get())
                announcer->ShowAnnouncer();
    }
    // Stored last, because the cheer test above needs the stage that was there before.
    _currentSowingTileState = state;
}

void GameWindow::OnProgressChanged(float progress) {
    const int percentage = Percentage(progress);
    // Progress of 0.421 and then 0.428 both give 42, so the second leaves the text alone.
    if (percentage != _currentPercentage) {
        _currentPercentage = percentage;
        if (engine::Text* label = _percentageLabel.Get()) {
            std::string text(PercentageFormat);
            // The number takes the place of the three characters {0}, and the size markup after it
            // stays. A format without {0} would make find return npos and replace throw.
            text.replace(text.find("{0}"), 3, std::to_string(percentage));
            label->SetText(text);
        }
    }
    SetActive(_completedGroup, percentage == 100);
    // The bar takes the untruncated fraction, so it moves between whole percentages too.
    if (engine::UiImage* bar = _progressImage.Get())
        bar->SetFillAmount(progress);
}

} // namespace furrow
