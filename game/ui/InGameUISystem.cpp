#include "game/ui/InGameUISystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/frame/GlobalData.h"
#include "game/ui/CameraController.h"

namespace furrow {

void InGameUISystem::Construct(CameraController* cameraController, GlobalData& globalData) {
    _cameraController = WeakRef(cameraController);
    globalData.SetInGameUISystem(WeakRef(this));
}

const engine::Camera* InGameUISystem::GameCamera() const {
    if (!_cameraController)
        if (engine::Scene* level = Scenes().ActiveScene())
            _cameraController = WeakRef(level->FindComponent<CameraController>());
    return _cameraController ? _cameraController->Camera() : nullptr;
}

engine::Vec2 InGameUISystem::GetViewportPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = GameCamera();
    return camera ? engine::Vec2(camera->WorldToViewportPoint(worldPosition)) : engine::Vec2(0.5f);
}

engine::Vec3 InGameUISystem::GetScreenPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = GameCamera();
    return camera ? camera->WorldToScreenPoint(worldPosition) : engine::Vec3(0.0f);
}

} // namespace furrow
