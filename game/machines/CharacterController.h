// A farmer's two bodies and the one that is active: ticks the active body on every physics step and
// switches bodies on request. The current speed belongs here, not to a body, so a switch keeps the
// momentum and the new body eases it toward its own top speed.
#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "game/frame/CharacterControllerType.h"
#include "game/machines/ICharacterState.h"
#include "game/machines/MachineStateMachine.h"

#include <map>
#include <memory>
#include <vector>

namespace furrow {

class Character;

class CharacterController {
public:
    CharacterController() = default;
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    // Inits each body in order, registers it under its type and enters the Person body. A missing
    // Person body or a type given twice throws std::invalid_argument. The bodies must outlive this.
    void Init(const std::vector<Character*>& characters);
    // One physics step of the active body.
    void Tick();
    // Switches to the body of `type`; nothing when it is already active. A type without a body throws
    // NotFoundError.
    void ChangeState(CharacterControllerType type);

    float Speed() const { return _speed; }
    // The active body. Throws std::logic_error before Init.
    const engine::ReadOnlyReactiveProperty<ICharacterState*>& CurrentState() const;

private:
    std::map<CharacterControllerType, ICharacterState*> _machines;
    float _speed = 0;
    std::unique_ptr<MachineStateMachine> _stateMachine;
};

} // namespace furrow
