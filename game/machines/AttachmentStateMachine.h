// The machine of the attachment a farmer's machine carries.
#pragma once

#include "game/machines/IAttachmentState.h"
#include "game/support/StateMachine.h"

namespace furrow {

class AttachmentStateMachine : public StateMachine<IAttachmentState> {
public:
    explicit AttachmentStateMachine(IAttachmentState* initial) : StateMachine<IAttachmentState>(initial) {}
};

} // namespace furrow
