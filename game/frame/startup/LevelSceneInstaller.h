// The installer of a level scene: what the level needs around its authored objects before play. It
// builds the camera rig from CameraRigSettings around the level's player and, until the level has land
// plots of its own, stands in for them: it keeps one level-data record per authored field (priced as
// authored; a price of 0 counts as bought), prepares each field with its plot index and shows the fields
// whose plot is bought.
// Lives in the level scene. Main thread; works when the level's objects wake, then on plot purchases.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/reactive/Subscription.h"
#include "game/frame/PriceData.h"

#include <vector>

namespace engine {
class ContentLibrary;
}

namespace furrow {

class Field;
class ILevelData;
class PlayerController;

class LevelSceneInstaller : public engine::Component {
public:
    LevelSceneInstaller() = default;

    void Construct(ILevelData& levelData, engine::ContentLibrary& content);

    static void Describe(engine::ContentFields<LevelSceneInstaller>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PreparePlots();
    void RefreshPlots();
    void BuildCameraRig();

    // ---- authored
    std::vector<Field*> _plantingFields; // in plot order: the position is the plot's index
    std::vector<PriceData> _plotPrices;  // one per field
    PlayerController* _player = nullptr;

    ILevelData* _levelData = nullptr;
    engine::ContentLibrary* _content = nullptr;
    engine::Subscription _landPlotPurchased;
};

} // namespace furrow
