/*
 * Connects the player's bodies to the physics callbacks, the shared GlobalData and the camera.
 * Awake publishes the player, and each FixedUpdate ticks the character controller. OnEnable
 * subscribes to the current body after a frame delay, and OnDisable undoes that so the cycle can
 * repeat. Speed zones report through OnSpeedAffect, whose sums Tractor reads back on its next
 * step.
 */
#include "game/machines/PlayerController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/PlayerAttachmentController.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/services/IHapticService.h"
#include "game/support/SceneObjectExtensions.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraStates.h"

#include <stdexcept>

namespace furrow {

void PlayerController::Describe(engine::ContentFields<PlayerController>& fields) {
    fields.Inherit<BaseFarmer>();
}

void PlayerController::Construct(engine::Container& diContainer, SpeedAffectorSettings& speedAffectorSettings,
                                 GlobalData& globalData, CameraController* cameraController) {
    BaseFarmer::Construct(diContainer);
    _speedAffectorSettings = &speedAffectorSettings;
    _globalData = &globalData;
    // May be null; OnCharacterChanged then searches the scene.
    _cameraController = cameraController;
}

std::unique_ptr<::furrow::AttachmentController> PlayerController::GetAttachmentController() {
    return Injected(std::make_unique<PlayerAttachmentController>(CharacterController()));
}

void PlayerController::Awake() {
    BaseFarmer::Awake();
    _globalData->SetPlayerController(WeakRef(this));
}

void PlayerController::OnEnable() {
    _subscribeRoutine = SceneObjectExtensions::InvokeWithFrameDelay(*this, [this] {
        _container.Subscribe(CharacterController().CurrentState(),
                             [this](ICharacterState* const& state) { OnCharacterChanged(state); });
    });
}

void PlayerController::OnDisable() {
    // Stopped first, so a subscription still waiting for its frame cannot arrive after the
    // disable. Clearing _isInitialized makes the next enable skip its first delivered value again.
    _subscribeRoutine.Stop();
    _container.FreeAllSubscribers();
    _isInitialized = false;
}

void PlayerController::FixedUpdate() {
    CharacterController().Tick();
}

void PlayerController::OnCharacterChanged(ICharacterState* state) {
    // The value delivered on subscribing is the body we start in: the camera is already there.
    if (!_isInitialized) {
        _isInitialized = true;
        return;
    }
    // A level builds its camera rig once its objects exist, after the player was injected: then the
    // player finds the rig in its own scene.
    CameraController* camera =
        _cameraController ? _cameraController : Object().GetScene().FindComponent<CameraController>();
    // The rig found in the scene is not stored, so the search runs again on each body change until
    // one is injected.
    if (!camera)
        return;
    camera->ResetState(CameraStates::IdleTractorCamera);
    camera->ResetState(CameraStates::IdleCharacterCamera);
    // A null state counts as on foot and selects the character camera.
    const bool isMachine = state && state->CharacterControllerType() == CharacterControllerType::Machine;
    camera->ChangeState(isMachine ? CameraStates::IdleTractorCamera : CameraStates::IdleCharacterCamera);
}

void PlayerController::OnSpeedAffect(SpeedAffectorType type, bool isEnter) {
    // Counts overlapping zones per type. Entering two zones of one type gives 2, and leaving one
    // gives 1, so the bonus holds until the last is left.
    _speedAffectors[type] += isEnter ? 1 : -1;
    // The sums are rebuilt from zero rather than adjusted, so float rounding does not build up
    // over many entries and exits.
    _additionalSpeed = 0;
    _additionalRotationSpeed = 0;
    for (const auto& [affector, count] : _speedAffectors) {
        // A type that has been left stays in the map with count 0, adds nothing and needs no
        // config.
        if (count <= 0)
            continue;
        const SpeedAffectorConfig* config = _speedAffectorSettings->GetSpeedAffectorConfig(affector);
        if (!config)
            throw NotFoundError::For(affector);
        _additionalSpeed += config->AdditionalSpeed;
        _additionalRotationSpeed += config->AdditionalRotationSpeed;
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    // Colliders without a PlantingField on their object leave the current field unchanged.
    if (PlantingField* field = other.Object().GetComponent<PlantingField>())
        _globalData->SetPlantingField(WeakRef(field));
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.Object().GetComponent<PlantingField>())
        _globalData->SetPlantingField(nullptr);
}

} // namespace furrow
