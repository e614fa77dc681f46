// One of a farmer's bodies as its character state machine sees it: which body it is, and one physics
// step of its movement.
#pragma once

#include "game/frame/CharacterControllerType.h"
#include "game/support/IState.h"

namespace furrow {

class ICharacterState : public IState {
public:
    virtual ::furrow::CharacterControllerType CharacterControllerType() const = 0;
    // One fixed physics step; `speed` is the farmer's current speed, which the body reads and eases.
    virtual void Tick(float& speed) = 0;
};

} // namespace furrow
