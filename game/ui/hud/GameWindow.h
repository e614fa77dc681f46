// game/ui/hud/GameWindow: the full window during play, opened when the day starts and whenever nothing
// else is left open. It shows the current field: its crop, its stage and, while the player drives, the
// stage's progress as a bar and a percentage, a cheer when the driver finishes a stage, the crop of a
// field just bought, and the next-day button once every plot of the level is bought. The change-character
// button (ChangeCharacterButton) and the settings button (SettingsButton) sit in it. Subscribes only
// while shown, so showing it again shows the current field at once.
// Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/support/SubscribersContainer.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/Window.h"
#include "game/ui/hud/PlantingFieldConfig.h"
#include "game/ui/hud/UINewPlantingField.h"
#include "game/ui/hud/UIScreenAnnouncer.h"

#include <string_view>
#include <vector>

namespace furrow {

class GlobalData;
class HarvestSettings;
class ICharacterState;
class IFieldState;
class ILevelData;
class LevelFlowController;
class ITutorialData;
class PlantingField;
class PlayerController;

class GameWindow final : public Window {
public:
    static constexpr std::string_view PercentageFormat = "{0}<size=65%>%";

    GameWindow() = default;

    bool IsPopup() const override { return false; }

    // The level flow and the level data are there in the game; a window without them shows no next-day
    // button and announces no purchase.
    void Construct(IUser& user, UISystem& uiSystem, GlobalData& globalData, HarvestSettings& harvestSettings,
                   ITutorialData& tutorialData, LevelFlowController* levelFlowController,
                   ILevelData* levelData);

    // The progress fraction as the label shows it: truncated to a whole percent, within 0..100.
    static int Percentage(float progress);
    // The authored stage display of `type`, or null.
    const PlantingFieldConfig* GetConfig(SowingStateType type) const;

    static void Describe(engine::ContentFields<GameWindow>& fields);

    engine::Button* NextDayButton() const { return _nextDayButton.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The next-day button is shown exactly while the level's every plot is bought.
    void Refresh() override;

private:
    void OnLandPlotPurchased(int index);
    void OnPlantingFieldChanged(PlantingField* field);
    void OnPlayerChanged(PlayerController* player);
    void OnCharacterStateChanged(ICharacterState* state);
    void OnFieldStateChanged(IFieldState* state);
    void OnProgressChanged(float progress);
    void RefreshProgressGroup();
    bool InMachine() const;

    SubscribersContainer _fieldSubscribersContainer;
    SubscribersContainer _fieldProgressSubscribersContainer;
    SubscribersContainer _playerSubscribersContainer;
    engine::Handle<engine::UiImage> _stageImage;
    engine::Handle<engine::UiImage> _harvestImage;
    engine::Handle<engine::SceneObject> _tutorialHand;
    engine::Handle<engine::SceneObject> _progressGroup;
    engine::Handle<engine::UiImage> _harvestStageImage;
    engine::Handle<engine::UiImage> _progressImage;
    engine::Handle<engine::Text> _stageNameLabel;
    engine::Handle<engine::Text> _percentageLabel;
    engine::Handle<engine::SceneObject> _completedGroup;
    engine::Handle<BaseTweenController> _stageAppearController;
    engine::Handle<UIScreenAnnouncer> _announcer;
    engine::Handle<UINewPlantingField> _newPlantingField;
    engine::Handle<engine::Button> _nextDayButton;
    std::vector<PlantingFieldConfig> _stageConfigs;
    int _currentPercentage = -1;
    IFieldState* _currentSowingTileState = nullptr;
    GlobalData* _globalData = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    ITutorialData* _tutorialData = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    ILevelData* _levelData = nullptr;
    engine::Subscription _landPlotPurchased;
    engine::Subscription _nextDayClicked;
};

} // namespace furrow
