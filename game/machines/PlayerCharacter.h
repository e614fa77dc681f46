// A body of the player: turns the joystick into the velocity of the player's rigid body and the yaw of
// its model on every physics step. Person (on foot) and Tractor (the machine) derive from it.
#pragma once

#include "engine/base/Math.h"
#include "game/machines/Character.h"
#include "game/support/SubscribersContainer.h"

namespace engine {
class RigidBody;
class Transform;
} // namespace engine

namespace furrow {

class PlayerController;
class JoystickController;
class CharacterSettings;
class CharacterConfig;
class UpgradeSettings;
class IUser;

class PlayerCharacter : public Character {
public:
    void Construct(JoystickController& joystickController, CharacterSettings& characterSettings,
                   UpgradeSettings& upgradeSettings, IUser& user);

    // Bonuses on top of the top speed and the yaw rate (0 on foot).
    virtual float AdditionalSpeed() const = 0;
    virtual float AdditionalRotationSpeed() const = 0;
    // Works out the top speed again.
    virtual void RefreshSpeed() {}
    virtual void MovementTick(float delta);
    virtual void RotationTick(float delta);

    void Init(CharacterController& controller) override;
    void OnStateEnter() override;
    void OnStateExit() override;
    // Throws NotFoundError when the body's type has no CharacterConfig.
    void Tick(float& speed) override;

    // ---- what tests and tools look at
    float MaxSpeed() const { return _maxSpeed; }
    float Angle() const { return _angle; }
    float CurrentRotationSpeed() const { return _rotationSpeed; }
    bool IsStopped() const { return _isStopped; }

    static void Describe(engine::ContentFields<PlayerCharacter>& fields);

protected:
    PlayerCharacter() = default;

    const CharacterConfig& Config() const;

    SubscribersContainer _container;
    PlayerController* _playerController = nullptr; // authored: the owner, in the same tree
    engine::RigidBody* _rigidbody = nullptr;       // authored: the player's body, shared by both characters
    engine::Transform* _transform = nullptr;       // authored: what turns toward the stick
    bool _isStopped = false;
    float _angle = 0;
    float _maxSpeed = 0;
    float _rotationSpeed = 0;
    engine::Vec3 _pushVelocity{0.0f};
    const CharacterConfig* _characterConfig = nullptr;
    CharacterController* _characterController = nullptr;
    JoystickController* _joystickController = nullptr;
    CharacterSettings* _characterSettings = nullptr;
    UpgradeSettings* _upgradeSettings = nullptr;
    IUser* _user = nullptr;

private:
    // The speed last handed to Tick, for MovementTick.
    float _tickSpeed = 0;
};

} // namespace furrow
