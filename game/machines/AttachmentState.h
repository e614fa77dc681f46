// The mounted-attachment states: entering one shows its attachment object, leaving hides it. Planting
// uses PaintingAttachmentState, Irrigating IrrigatingAttachmentState and Harvesting the plain state;
// all three behave alike.
#pragma once

#include "game/machines/IAttachmentState.h"
#include "game/machines/MachineAttachmentData.h"

namespace furrow {

class AttachmentState : public IAttachmentState {
public:
    // Hides the data's attachment object at once.
    explicit AttachmentState(const MachineAttachmentData& data);

    MachineAttachmentType AttachmentType() const override { return _data.AttachmentType; }
    float ChangeDelay() const override { return _data.ChangeDelay; }
    void OnStateEnter() override;
    void OnStateExit() override;
    virtual void OnEnter() {}
    virtual void OnExit() {}

private:
    void Toggle(bool isActive);

    MachineAttachmentData _data;
};

class PaintingAttachmentState : public AttachmentState {
public:
    using AttachmentState::AttachmentState;
};

class IrrigatingAttachmentState : public PaintingAttachmentState {
public:
    using PaintingAttachmentState::PaintingAttachmentState;
};

} // namespace furrow
