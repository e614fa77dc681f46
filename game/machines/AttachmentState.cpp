/*
 * Shows an attachment object while its state is entered and hides it otherwise. Both transitions
 * go through Toggle, then call a hook for subclasses.
 */
#include "game/machines/AttachmentState.h"

#include "engine/core/SceneObject.h"
#include "game/frame/EnumContent.h"

namespace furrow {

void MachineAttachmentData::Describe(engine::ContentFields<MachineAttachmentData>& fields) {
    fields.Field("AttachmentType", &MachineAttachmentData::AttachmentType).Required();
    fields.Field("ChangeDelay", &MachineAttachmentData::ChangeDelay);
    fields.Field("Attachment", &MachineAttachmentData::Attachment);
}

AttachmentState::AttachmentState(const MachineAttachmentData& data) : _data(data) {
    Toggle(false);
}

// The object is active before OnEnter runs; on exit it is already hidden when OnExit runs.
void AttachmentState::OnStateEnter() {
    Toggle(true);
    OnEnter();
}

void AttachmentState::OnStateExit() {
    Toggle(false);
    OnExit();
}

void AttachmentState::Toggle(bool isActive) {
    if (_data.Attachment)
        _data.Attachment->SetActive(isActive);
}

} // namespace furrow
