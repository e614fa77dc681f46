// A field's machine over its three stages.
#pragma once

#include "game/fields/IFieldState.h"
#include "game/support/StateMachine.h"

namespace furrow {

class PlantingFieldStateMachine final : public StateMachine<IFieldState> {
public:
    explicit PlantingFieldStateMachine(IFieldState* initial) : StateMachine(initial) {}
};

} // namespace furrow
