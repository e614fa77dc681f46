/*
 * Chooses the player's attachment from the state of the field it is on. An outer subscription
 * follows the current field and an inner one follows that field's state, which schedules a delayed
 * switch.
 */
#include "game/machines/PlayerAttachmentController.h"

#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/frame/GlobalData.h"
#include "game/machines/CharacterController.h"
#include "game/services/IHapticService.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void PlayerAttachmentController::Construct(engine::Container& diContainer, GlobalData& globalData,
                                           IHapticService& hapticService) {
    AttachmentController::Construct(diContainer);
    _globalData = &globalData;
    _hapticService = &hapticService;
}

void PlayerAttachmentController::Init(const std::vector<MachineAttachmentData>& attachmentDatas) {
    AttachmentController::Init(attachmentDatas);
    // Without global data the attachments are still set up, but they follow no field.
    if (!_globalData)
        return;
    _container.Subscribe(_globalData->PlantingField(), [this](const engine::Handle<PlantingField>& field) {
        OnPlantingFieldChanged(field.Get());
    });
}

void PlayerAttachmentController::OnPlantingFieldChanged(PlantingField* field) {
    // Dropped first, so the state of the previous field can no longer trigger a switch.
    _fieldSubscribersContainer.FreeAllSubscribers();
    if (field) {
        _fieldSubscribersContainer.Subscribe(
            field->CurrentState(), [this](IFieldState* const& state) { OnFieldStateChanged(state); });
        return;
    }
    // Off a field the farmer goes on foot. The token is cancelled as well, or a switch still
    // waiting out its delay could mount a tool afterwards.
    _characterController->ChangeState(CharacterControllerType::Person);
    AsyncTokenUtil::CancelToken(_token);
}

void PlayerAttachmentController::OnFieldStateChanged(IFieldState* state) {
    if (!state)
        return;
    const MachineAttachmentType type = state->MachineAttachmentType();
    IAttachmentState& target = StateOf(type);
    if (CurrentState().Value() == &target)
        return;
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    // The callback can run after this method has returned, so it captures `type` by value and not
    // the local reference.
    AsyncExtensions::InvokeWithDelay(
        target.ChangeDelay(),
        [this, type] {
            ChangeState(type);
            if (_hapticService)
                _hapticService->PlayPreset(HapticPreset::LightImpact);
        },
        token)
        .Forget();
}

} // namespace furrow
