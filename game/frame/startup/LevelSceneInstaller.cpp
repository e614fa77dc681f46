/*
 * Builds the level's camera rig when the installer wakes. Construct must have supplied the content
 * library by then, because the rig's settings are loaded through it; the player comes from the
 * authored field.
 */
#include "game/frame/startup/LevelSceneInstaller.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/machines/PlayerController.h"
#include "game/ui/CameraRigFactory.h"

#include <stdexcept>

namespace furrow {

void LevelSceneInstaller::Describe(engine::ContentFields<LevelSceneInstaller>& fields) {
    fields.Field("_player", &LevelSceneInstaller::_player);
}

void LevelSceneInstaller::Awake() {
    if (!_content)
        throw std::logic_error("LevelSceneInstaller on " + Object().Path() + " was created before injection");
    BuildCameraRig();
}

void LevelSceneInstaller::BuildCameraRig() {
    std::unique_ptr<CameraRigSettings> settings = _content->LoadSettings<CameraRigSettings>();
    // With no player authored, the factory receives null in place of the player's object.
    CameraRigFactory::Create(Object().GetScene(), *settings, _player ? &_player->Object() : nullptr);
}

} // namespace furrow
