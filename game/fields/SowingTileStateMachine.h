// A tile's machine over its three stage states; an attachment finishes the current one only if it is
// the kind that state asks for.
#pragma once

#include "game/fields/ISowingTileState.h"
#include "game/support/StateMachine.h"

namespace furrow {

class SowingTileStateMachine final : public StateMachine<ISowingTileState> {
public:
    explicit SowingTileStateMachine(ISowingTileState* initial) : StateMachine(initial) {}

    void Interact(::furrow::MachineAttachmentType machineType) {
        ISowingTileState* current = CurrentState().Value();
        if (current && current->MachineAttachmentType() == machineType)
            current->Complete();
    }
};

} // namespace furrow
