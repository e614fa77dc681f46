#include "game/ui/InGameUISystem.h"

#include "engine/render/Camera.h"
#include "game/frame/GlobalData.h"
#include "game/ui/CameraController.h"

namespace furrow {

void InGameUISystem::Construct(CameraController& cameraController, GlobalData& globalData) {
    _cameraController = &cameraController;
    globalData.SetInGameUISystem(WeakRef(this));
}

engine::Vec2 InGameUISystem::GetViewportPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = _cameraController ? _cameraController->Camera() : nullptr;
    return camera ? engine::Vec2(camera->WorldToViewportPoint(worldPosition)) : engine::Vec2(0.5f);
}

engine::Vec3 InGameUISystem::GetScreenPosition(engine::Vec3 worldPosition) const {
    const engine::Camera* camera = _cameraController ? _cameraController->Camera() : nullptr;
    return camera ? camera->WorldToScreenPoint(worldPosition) : engine::Vec3(0.0f);
}

} // namespace furrow
