/*
 * Eases speed and yaw rate toward their targets on each step, then writes the velocity to the
 * rigid body and the heading to the model. Construct has to run before Init, and Init looks up the
 * config that every Tick reads. Tick hands its results to MovementTick and RotationTick through
 * fields, because those two receive only the time step. Between OnStateEnter and OnStateExit a
 * subscription to the user's machine upgrades keeps the top speed current.
 */
#include "game/machines/PlayerCharacter.h"

#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/PlayerController.h"
#include "game/profile/IUser.h"
#include "game/ui/JoystickController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace furrow {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void PlayerCharacter::Describe(engine::ContentFields<PlayerCharacter>& fields) {
    fields.Inherit<Character>();
    fields.Field("_playerController", &PlayerCharacter::_playerController);
    fields.Field("_rigidbody", &PlayerCharacter::_rigidbody);
    fields.Field("_transform", &PlayerCharacter::_transform);
}

void PlayerCharacter::Construct(JoystickController& joystickController, CharacterSettings& characterSettings,
                                UpgradeSettings& upgradeSettings, IUser& user) {
    _joystickController = &joystickController;
    _characterSettings = &characterSettings;
    _upgradeSettings = &upgradeSettings;
    _user = &user;
}

void PlayerCharacter::Init(CharacterController& controller) {
    Character::Init(controller);
    if (!_characterSettings)
        throw std::logic_error("PlayerCharacter on " + Object().Path() + " was initialised before injection");
    _characterController = &controller;
    // A type without a config is not reported here: the pointer stays null and Config() throws on
    // the first Tick.
    _characterConfig = _characterSettings->GetMachineConfig(CharacterControllerType());
}

void PlayerCharacter::OnStateEnter() {
    Character::OnStateEnter();
    // Upgrades are bought on foot: the level may have changed since this body was last driven.
    RefreshSpeed();
    // Any machine's upgrade refreshes: the top speed is cheap to work out again.
    _container.Subscribe(_user->MachineUpgrades().ObserveReplace(),
                         [this](const engine::DictionaryReplaceEvent<MachineType, int>&) { RefreshSpeed(); });
}

// Dropping the subscription here means a body that is not driven ignores upgrades, and entering
// again does not subscribe twice.
void PlayerCharacter::OnStateExit() {
    Character::OnStateExit();
    _container.FreeAllSubscribers();
}

const CharacterConfig& PlayerCharacter::Config() const {
    if (!_characterConfig)
        throw NotFoundError::For(CharacterControllerType());
    return *_characterConfig;
}

void PlayerCharacter::Tick(float& speed) {
    const CharacterConfig& config = Config();
    const float dt = GetTime().fixedDeltaTime;
    // Closes a fraction of the gap per step. With speed 0, target 10, Acceleration 5 and dt 0.02
    // the fraction is 0.1, so speed goes 0, 1, 1.9. The clamp to 1 keeps a long step from
    // overshooting.
    speed += (_maxSpeed + AdditionalSpeed() - speed) * Clamp01(dt * config.Acceleration);
    // RotationSpeed serves twice, as the target yaw rate and as the rate of easing toward it.
    _rotationSpeed += (config.RotationSpeed + AdditionalRotationSpeed() - _rotationSpeed) *
                      Clamp01(dt * config.RotationSpeed);
    // Must be set before MovementTick, which multiplies the stick by it.
    _tickSpeed = speed;
    MovementTick(dt);
    RotationTick(dt);
}

void PlayerCharacter::MovementTick(float delta) {
    const float j = _joystickController->Speed().Value();
    // A released stick leaves the body coasting: damping slows it, not code.
    if (!_joystickController->IsHolding() || !_rigidbody)
        return;
    const engine::Vec2 direction = _joystickController->InputDirection();
    engine::Vec3 velocity = _rigidbody->Velocity();
    // Stick x and y become world X and Z. The vertical part is kept, so steering does not cancel a
    // fall.
    velocity = {direction.x * j * _tickSpeed, velocity.y, direction.y * j * _tickSpeed};
    float gravity = 0;
    if (const engine::PhysicsSystem* physics = engine::PhysicsSystem::For(Scenes()))
        gravity = physics->World().Gravity().y;
    velocity.y += gravity * delta;
    velocity += _pushVelocity;
    _rigidbody->SetVelocity(velocity);

    // The push shrinks by a fixed length per second, keeping its direction. With length 3 and
    // maxDelta 1 a third is removed, leaving 2. The comparison also catches a zero push before the
    // division by its length.
    const float maxDelta = Config().PushMaxDistanceDelta * delta;
    const float pushLength = glm::length(_pushVelocity);
    if (pushLength <= maxDelta)
        _pushVelocity = engine::Vec3(0.0f);
    else
        _pushVelocity -= _pushVelocity * (maxDelta / pushLength);
    _isStopped = false;
}

void PlayerCharacter::RotationTick(float delta) {
    const engine::Vec2 d = _joystickController->InputDirection();
    // A centred stick has no direction, so the last heading stays.
    if (glm::dot(d, d) < 1e-10f)
        return;
    // Yaw is measured from +Z toward +X: stick (0, 1) gives 0 degrees and (1, 0) gives 90. It is
    // stored even without a transform, since Tractor steers its wheels by it.
    _angle = glm::degrees(std::atan2(d.x, d.y));
    if (!_transform)
        return;
    const engine::Quat current = _transform->Rotation();
    engine::Quat target = engine::EulerDegrees({0, _angle, 0});
    if (glm::dot(current, target) < 0)
        target = -target; // the short way round
    const float t = Clamp01(_rotationSpeed * delta);
    // Normalised linear interpolation, not slerp: the turn eases out the way the tuning expects.
    const engine::Quat blended(current.w + (target.w - current.w) * t, current.x + (target.x - current.x) * t,
                               current.y + (target.y - current.y) * t,
                               current.z + (target.z - current.z) * t);
    // A blend of two unit quaternions is usually shorter than one, so it has to be normalised to
    // remain a rotation.
    _transform->SetRotation(glm::normalize(blended));
}

} // namespace furrow
