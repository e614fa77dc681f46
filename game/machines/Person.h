// The farmer on foot: walks at one authored speed (no road or field bonus) and drives the walk blend of
// its animator from the stick.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "game/machines/PlayerCharacter.h"

namespace engine {
class AnimatorComponent;
}

namespace furrow {

class Person : public PlayerCharacter {
public:
    static constexpr int FarmerMove = engine::AnimatorHash("FarmerMove");

    Person() = default;

    float AdditionalSpeed() const override { return 0; }
    float AdditionalRotationSpeed() const override { return 0; }
    void RefreshSpeed() override { _maxSpeed = _speed; }
    void Init(CharacterController& controller) override;
    void MovementTick(float delta) override;

    float LastJoystickSpeed() const { return _lastJoystickSpeed; }

    static void Describe(engine::ContentFields<Person>& fields);

protected:
private:
    engine::AnimatorComponent* _animator = nullptr; // authored, optional
    float _speed = 0;                               // authored: the walking top speed
    float _lastJoystickSpeed = 0;
};

} // namespace furrow
