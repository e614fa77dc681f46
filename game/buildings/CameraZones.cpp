/*
 * Turns the player's crossings of a zone into camera state changes. The zone classes choose the
 * states and pass them to Switch or Reset; both go through Camera, which yields null when no
 * usable controller exists, and the crossing then leaves the camera alone.
 */
#include "game/buildings/CameraZones.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraStates.h"

namespace furrow {

void CameraZone::Construct(CameraController* cameraController) {
    _cameraController = WeakRef(cameraController);
}

CameraController* CameraZone::Camera() {
    // An empty handle repeats the scene search on the next crossing, so a controller that appears
    // later is still found.
    if (!_cameraController)
        _cameraController = WeakRef(Object().GetScene().FindComponent<CameraController>());
    CameraController* camera = _cameraController.Get();
    return camera && !camera->IsDestroying() ? camera : nullptr;
}

void CameraZone::Switch(int state) {
    if (CameraController* camera = Camera()) {
        camera->ResetState(state);
        camera->ChangeState(state);
    }
}

void CameraZone::Reset(int state) {
    if (CameraController* camera = Camera())
        camera->ResetState(state);
}

void FarmBaseArea::OnInteracted(PlayerController&) {
    Switch(CameraStates::FarmBaseCamera);
}

void FarmBaseArea::OnInteractionExit(PlayerController&) {
    Reset(CameraStates::FarmBaseCamera);
}

void FieldsArea::OnInteracted(PlayerController& player) {
    _interacted.Invoke();
    const ICharacterState* body = player.CharacterController().CurrentState().Value();
    // Without a current state the player counts as a character.
    const bool isMachine = body && body->CharacterControllerType() == CharacterControllerType::Machine;
    Switch(isMachine ? CameraStates::IdleTractorCamera : CameraStates::IdleCharacterCamera);
}

void FieldsArea::OnInteractionExit(PlayerController&) {
    // Both are reset because the player may have changed between machine and character since
    // entering.
    Reset(CameraStates::IdleTractorCamera);
    Reset(CameraStates::IdleCharacterCamera);
}

void ClientsArea::OnInteracted(PlayerController&) {
    Switch(CameraStates::ClientsCamera);
}

void ClientsArea::OnInteractionExit(PlayerController&) {
    Switch(CameraStates::FarmBaseCamera);
}

} // namespace furrow
