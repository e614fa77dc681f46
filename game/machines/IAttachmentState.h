// One working tool a machine can carry, as the attachment state machine sees it.
#pragma once

#include "game/frame/MachineAttachmentType.h"
#include "game/support/IState.h"

namespace furrow {

class IAttachmentState : public IState {
public:
    virtual MachineAttachmentType AttachmentType() const = 0;
    // Seconds the player's machine waits before mounting this attachment.
    virtual float ChangeDelay() const = 0;
};

} // namespace furrow
