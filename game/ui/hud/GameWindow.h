// game/ui/hud/GameWindow: the full window during play, opened when the day starts and whenever nothing
// else is left open. It shows the current field: its crop, its stage and, while the player drives, the
// stage's progress as a bar and a percentage. The change-character button (ChangeCharacterButton) sits
// in it. Subscribes only while shown, so showing it again shows the current field at once.
// Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Graphic.h"
#include "game/support/SubscribersContainer.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/Window.h"
#include "game/ui/hud/PlantingFieldConfig.h"

#include <string_view>
#include <vector>

namespace furrow {

class GlobalData;
class HarvestSettings;
class ICharacterState;
class IFieldState;
class ITutorialData;
class PlantingField;
class PlayerController;

class GameWindow final : public Window {
public:
    static constexpr std::string_view PercentageFormat = "{0}<size=65%>%";

    GameWindow() = default;

    bool IsPopup() const override { return false; }

    void Construct(IUser& user, UISystem& uiSystem, GlobalData& globalData, HarvestSettings& harvestSettings,
                   ITutorialData& tutorialData);

    // The progress fraction as the label shows it: truncated to a whole percent, within 0..100.
    static int Percentage(float progress);
    // The authored stage display of `type`, or null.
    const PlantingFieldConfig* GetConfig(SowingStateType type) const;

    static void Describe(engine::ContentFields<GameWindow>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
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
    std::vector<PlantingFieldConfig> _stageConfigs;
    int _currentPercentage = -1;
    IFieldState* _currentSowingTileState = nullptr;
    GlobalData* _globalData = nullptr;
    HarvestSettings* _harvestSettings = nullptr;
    ITutorialData* _tutorialData = nullptr;
};

} // namespace furrow
