/*
 * Turns the area's enter, interact and exit callbacks into camera state changes and a popup; the
 * camera is reached through one lookup that may give null, and the camera steps are then skipped.
 */
#include "game/buildings/UpgradeBuilding.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraStates.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/UpgradePopup.h"

namespace furrow {

void UpgradeBuilding::Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                                JoystickController& joystickController, IHapticService& hapticService,
                                UISystem& uiSystem, CameraController* cameraController) {
    ActivatableArea::Construct(worldProgressBar, globalData, joystickController, hapticService);
    _uiSystem = &uiSystem;
    _cameraController = WeakRef(cameraController);
}

// An empty handle is filled by a scene search, repeated on each call until a controller turns up.
// One already being destroyed is reported as null, so callers need no check beyond that.
CameraController* UpgradeBuilding::Camera() {
    if (!_cameraController)
        _cameraController = WeakRef(Object().GetScene().FindComponent<CameraController>());
    CameraController* camera = _cameraController.Get();
    return camera && !camera->IsDestroying() ? camera : nullptr;
}

void UpgradeBuilding::OnEntered() {
    ActivatableArea::OnEntered();
    if (CameraController* camera = Camera()) {
        camera->ResetState(CameraStates::UpgradeCamera);
        camera->ChangeState(CameraStates::UpgradeCamera);
    }
}

void UpgradeBuilding::OnInteracted(PlayerController&) {
    // Null until Construct has run; the popup is then skipped.
    if (_uiSystem)
        _uiSystem->ShowWindow<UpgradePopup>();
}

void UpgradeBuilding::OnInteractionExit(PlayerController&) {
    if (CameraController* camera = Camera()) {
        camera->ResetState(CameraStates::UpgradeCamera);
        camera->ResetState(CameraStates::FarmBaseCamera);
        camera->ChangeState(CameraStates::FarmBaseCamera);
    }
}

} // namespace furrow
