#include "game/ui/CameraController.h"

namespace furrow {

void CameraController::Awake() {
    // Stacked, the interface draws over the world in the same frame and never takes the world's place.
    engine::Camera* game = _camera.Get();
    engine::Camera* ui = _uiSystem ? _uiSystem->Camera() : nullptr;
    if (game && ui)
        game->AddToStack(*ui);
}

void CameraController::ChangeState(int state) {
    if (engine::AnimatorComponent* animator = _animator.Get())
        animator->SetTrigger(state);
}

void CameraController::ResetState(int state) {
    if (engine::AnimatorComponent* animator = _animator.Get())
        animator->ResetTrigger(state);
}

void CameraController::Describe(engine::ContentFields<CameraController>& fields) {
    fields.Field("_animator", &CameraController::_animator);
    fields.Field("Camera", &CameraController::_camera);
    fields.Field("ShowObjectConfigs", &CameraController::_showObjectConfigs);
}

} // namespace furrow
