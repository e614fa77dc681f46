#include "game/frame/startup/LevelSceneInstaller.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/fields/Field.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/ILevelData.h"
#include "game/machines/PlayerController.h"
#include "game/ui/CameraRigFactory.h"

#include <stdexcept>

namespace furrow {

void LevelSceneInstaller::Describe(engine::ContentFields<LevelSceneInstaller>& fields) {
    fields.Field("_plantingFields", &LevelSceneInstaller::_plantingFields);
    fields.Field("_plotPrices", &LevelSceneInstaller::_plotPrices);
    fields.Field("_player", &LevelSceneInstaller::_player);
}

void LevelSceneInstaller::Construct(ILevelData& levelData, engine::ContentLibrary& content) {
    _levelData = &levelData;
    _content = &content;
}

void LevelSceneInstaller::Awake() {
    if (!_levelData)
        throw std::logic_error("LevelSceneInstaller on " + Object().Path() + " was created before injection");
    if (_plotPrices.size() != _plantingFields.size())
        throw std::invalid_argument("LevelSceneInstaller on " + Object().Path() +
                                    ": one plot price per planting field");
    PreparePlots();
    BuildCameraRig();
}

void LevelSceneInstaller::OnEnable() {
    _landPlotPurchased = _levelData->LandPlotPurchased().Subscribe([this](int) { RefreshPlots(); });
}

void LevelSceneInstaller::OnDisable() {
    _landPlotPurchased.Dispose();
}

void LevelSceneInstaller::PreparePlots() {
    if (_levelData->LandPlotConfigs().size() < _plotPrices.size())
        _levelData->Prepare(_plotPrices);
    for (size_t i = 0; i < _plantingFields.size(); ++i)
        if (_plantingFields[i])
            _plantingFields[i]->Prepare(static_cast<int>(i));
    RefreshPlots();
}

// A plot not bought yet shows nothing: it has no purchase area to show until the land plots come.
void LevelSceneInstaller::RefreshPlots() {
    for (size_t i = 0; i < _plantingFields.size(); ++i)
        if (Field* field = _plantingFields[i])
            field->Object().SetActive(_levelData->IsLandPlotPurchased(static_cast<int>(i)));
}

void LevelSceneInstaller::BuildCameraRig() {
    std::unique_ptr<CameraRigSettings> settings = _content->LoadSettings<CameraRigSettings>();
    CameraRigFactory::Create(Object().GetScene(), *settings, _player ? &_player->Object() : nullptr);
}

} // namespace furrow
