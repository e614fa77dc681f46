// The first level's guide: walks a new player through the steps Start … Finish, one at a time. Each
// step unlocks its authored objects, shows its instruction and points the ground arrow at its target;
// the step ends on the event that completes it (the day starts, a plot is bought, the tutorial field
// reaches a stage, a popup closes, the player enters the finish area). The step is stored at once, so a
// resumed game starts with the same step and everything earlier steps unlocked. Once finished, the
// controller is disabled from its creation on.
// Lives in the level scene. Main thread; reacts to events only.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/frame/SowingStateType.h"
#include "game/frame/TutorialStep.h"
#include "game/support/SubscribersContainer.h"
#include "game/tutorial/TutorialUnlockConfig.h"

#include <vector>

namespace furrow {

class BuildingsData;
class FieldsArea;
class GlobalData;
class IAnalyticsService;
class ILevelData;
class ITutorialData;
class LevelFlowController;
class PlantingField;
class PurchaseArea;
class TutorialArrow;
class UITutorialMessage;
class Window;

class TutorialController : public engine::Component {
public:
    TutorialController() = default;

    void Construct(ITutorialData& tutorialData, LevelFlowController& levelFlowController,
                   ILevelData& levelData, GlobalData& globalData, IAnalyticsService* analyticsService,
                   UITutorialMessage* tutorialMessage) {
        _tutorialData = &tutorialData;
        _levelFlowController = &levelFlowController;
        _levelData = &levelData;
        _globalData = &globalData;
        _analyticsService = analyticsService;
        _tutorialMessage = tutorialMessage;
    }

    const std::vector<TutorialUnlockConfig>& UnlockConfigs() const { return _unlockConfigs; }

    static void Describe(engine::ContentFields<TutorialController>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TutorialStep CurrentStep() const;
    const TutorialUnlockConfig* ConfigOf(TutorialStep step) const;
    static bool IsLandStep(TutorialStep step);

    void TryStartNextStep();
    // Unlocks the current step's objects and shows its instruction.
    void Refresh();
    // Points the arrow at the current step's target.
    void RefreshState();
    void PointAtPlantingField();

    void OnLevelStarted();
    void OnLandPlotPurchased();
    void OnPlantingFieldChanged(PlantingField* field);
    void TryCompleteLandStage(SowingStateType type);
    void OnWindowHidden(Window& window);
    void OnFinishAreaEntered();

    SubscribersContainer _container;
    SubscribersContainer _fieldContainer;

    // ---- authored: unlock configs
    std::vector<TutorialUnlockConfig> _unlockConfigs;
    // ---- authored: references
    engine::Handle<PurchaseArea> _purchaseArea;
    engine::Handle<PlantingField> _plantingField;
    engine::Handle<FieldsArea> _finishArea;
    // The level's own arrow and buildings: the scene has no container of its own, so they are authored.
    engine::Handle<TutorialArrow> _tutorialArrow;
    engine::Handle<BuildingsData> _buildingsData;

    // ---- injected
    ITutorialData* _tutorialData = nullptr;
    IAnalyticsService* _analyticsService = nullptr;
    UITutorialMessage* _tutorialMessage = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    ILevelData* _levelData = nullptr;
    GlobalData* _globalData = nullptr;
};

} // namespace furrow
