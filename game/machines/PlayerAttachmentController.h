// The player's attachment choice: the mounted attachment follows the stage of the field the player
// stands on, after that attachment's change delay and with a light haptic tap. Leaving the field turns
// the player back into the farmer and drops a pending change. The choice is made on foot too, so the
// tractor already carries the right tool when the player gets in.
#pragma once

#include "game/machines/AttachmentController.h"
#include "game/support/SubscribersContainer.h"

namespace furrow {

class GlobalData;
class IHapticService;
class IFieldState;
class PlantingField;

class PlayerAttachmentController : public AttachmentController {
public:
    using AttachmentController::AttachmentController;

    void Construct(engine::Container& diContainer, GlobalData& globalData, IHapticService& hapticService);

    bool CanVibrate() const override { return true; }
    // The base Init, then the current field is followed (its current value at once).
    void Init(const std::vector<MachineAttachmentData>& attachmentDatas) override;

private:
    void OnPlantingFieldChanged(PlantingField* field);
    void OnFieldStateChanged(IFieldState* state);

    SubscribersContainer _container;
    SubscribersContainer _fieldSubscribersContainer;
    GlobalData* _globalData = nullptr;
    IHapticService* _hapticService = nullptr;
};

} // namespace furrow
