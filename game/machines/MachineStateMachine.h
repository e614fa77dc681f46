// The machine that switches a farmer between its bodies.
#pragma once

#include "game/machines/ICharacterState.h"
#include "game/support/StateMachine.h"

namespace furrow {

class MachineStateMachine : public StateMachine<ICharacterState> {
public:
    explicit MachineStateMachine(ICharacterState* initial) : StateMachine<ICharacterState>(initial) {}
};

} // namespace furrow
