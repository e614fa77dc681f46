/*
 * Switches a body's model on when its state is entered and off when it is left; Init hides it
 * beforehand.
 */
#include "game/machines/Character.h"

#include "engine/core/SceneObject.h"
#include "game/frame/EnumContent.h"

namespace furrow {

void Character::Describe(engine::ContentFields<Character>& fields) {
    fields.Field("_character", &Character::_character);
    fields.Field("_characterControllerType", &Character::_characterControllerType);
}

void Character::Init(CharacterController& controller) {
    (void)controller;
    ToggleModel(false);
}

void Character::OnStateEnter() {
    ToggleModel(true);
}

void Character::OnStateExit() {
    ToggleModel(false);
}

// A body without an authored model still works as a state, with nothing to show.
void Character::ToggleModel(bool isVisible) {
    if (_character)
        _character->SetActive(isVisible);
}

} // namespace furrow
