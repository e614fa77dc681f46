/*
 * Sets the walking top speed when the body is initialised and feeds the stick to the walk
 * animation on each movement tick.
 */
#include "game/machines/Person.h"

#include "engine/anim/AnimatorComponent.h"
#include "game/ui/JoystickController.h"

#include <algorithm>

namespace furrow {

void Person::Describe(engine::ContentFields<Person>& fields) {
    fields.Inherit<PlayerCharacter>();
    fields.Field("_animator", &Person::_animator);
    fields.Field("_speed", &Person::_speed);
}

void Person::Init(CharacterController& controller) {
    PlayerCharacter::Init(controller);
    RefreshSpeed();
}

void Person::MovementTick(float delta) {
    PlayerCharacter::MovementTick(delta);
    // After release the value fades: a delta of 0.02 keeps 0.84 of it per tick. The clamp stops
    // deltas above 0.125 from making it negative.
    if (_joystickController->IsHolding())
        _lastJoystickSpeed = _joystickController->Speed().Value();
    else
        _lastJoystickSpeed *= 1.0f - std::clamp(8.0f * delta, 0.0f, 1.0f);
    if (_animator)
        _animator->SetFloat(FarmerMove, _lastJoystickSpeed);
}

} // namespace furrow
