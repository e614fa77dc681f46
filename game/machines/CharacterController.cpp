/*
 * Keeps a farmer's bodies by type and lets a state machine hold the active one. Init must come
 * first: it registers the bodies and starts the machine with Person. Tick then passes the shared
 * speed to the active body, and ChangeState swaps bodies.
 */
#include "game/machines/CharacterController.h"

#include "game/frame/NotFoundError.h"
#include "game/machines/Character.h"

#include <stdexcept>

namespace furrow {

void CharacterController::Init(const std::vector<Character*>& characters) {
    for (Character* character : characters) {
        if (!character)
            throw std::invalid_argument("CharacterController: a character reference is empty");
        // Runs for every body before the machine exists, so all models are hidden by the time
        // Person is entered.
        character->Init(*this);
        const auto type = character->CharacterControllerType();
        // emplace refuses a type already present, so the first body stays registered and the
        // second one throws.
        if (!_machines.emplace(type, character).second)
            throw std::invalid_argument("CharacterController: two characters of type " +
                                        std::string(EnumTraits<CharacterControllerType>::ToName(type)));
    }
    auto person = _machines.find(CharacterControllerType::Person);
    if (person == _machines.end())
        throw std::invalid_argument("CharacterController: a farmer needs a Person character");
    _stateMachine = std::make_unique<MachineStateMachine>(person->second);
}

void CharacterController::Tick() {
    // Ticking before Init does nothing, whereas CurrentState and ChangeState throw.
    if (!_stateMachine)
        return;
    // The speed goes by reference, so what the body writes is kept for the next step.
    if (ICharacterState* state = _stateMachine->CurrentState().Value())
        state->Tick(_speed);
}

void CharacterController::ChangeState(CharacterControllerType type) {
    ICharacterState* current = CurrentState().Value();
    if (current && current->CharacterControllerType() == type)
        return;
    auto found = _machines.find(type);
    if (found == _machines.end())
        throw NotFoundError::For(type);
    _stateMachine->ChangeState(found->second);
}

const engine::ReadOnlyReactiveProperty<ICharacterState*>& CharacterController::CurrentState() const {
    if (!_stateMachine)
        throw std::logic_error("CharacterController used before Init");
    return _stateMachine->CurrentState();
}

} // namespace furrow
