/*
 * Adds upgrades, zone bonuses, wheels and a rest tween to the shared player movement. Each
 * override runs the base step and then works from what it left behind: the rest check from
 * _isStopped, the steering from _angle. Init fetches the upgrade record that RefreshSpeed turns
 * into a top speed, and Tick refuses to run without it.
 */
#include "game/machines/Tractor.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/frame/NotFoundError.h"
#include "game/machines/CharacterSettings.h"
#include "game/machines/PlayerController.h"
#include "game/machines/UpgradeSettings.h"
#include "game/profile/IUser.h"
#include "game/ui/BaseTweenController.h"
#include "game/ui/JoystickController.h"

#include <algorithm>
#include <cmath>

namespace furrow {

void Tractor::Describe(engine::ContentFields<Tractor>& fields) {
    fields.Inherit<PlayerCharacter>();
    fields.Field("_wheels", &Tractor::_wheels);
    fields.Field("_forwardWheels", &Tractor::_forwardWheels);
    fields.Field("_baseTweenController", &Tractor::_baseTweenController);
}

float Tractor::AdditionalSpeed() const {
    return _playerController ? _playerController->AdditionalSpeed() : 0.0f;
}

float Tractor::AdditionalRotationSpeed() const {
    return _playerController ? _playerController->AdditionalRotationSpeed() : 0.0f;
}

void Tractor::Init(CharacterController& controller) {
    // The base goes first because it throws when injection has not happened, before
    // _upgradeSettings is used.
    PlayerCharacter::Init(controller);
    _upgradeMachineConfig = _upgradeSettings->GetUpgradeMachineConfig(MachineType::Tractor);
    // Without a catalogue entry the first step fails instead, where the missing record is named.
    if (_upgradeMachineConfig)
        RefreshSpeed();
}

void Tractor::RefreshSpeed() {
    if (!_upgradeMachineConfig)
        throw NotFoundError::For(MachineType::Tractor);
    _maxSpeed = _upgradeMachineConfig->GetPerkLevelConfig(_user->GetUpgradeLevel(MachineType::Tractor))
                    .MovementSpeeds;
}

void Tractor::OnStateEnter() {
    // The yaw read off the axle, which the wheel's spin about it cannot disturb (Euler angles would flip
    // by 180 degrees once the spin passes a quarter turn).
    if (!_forwardWheels.empty() && _forwardWheels.front()) {
        const engine::Vec3 axle = _forwardWheels.front()->Right();
        // At yaw 0 the axle is (1, 0, 0); at yaw 90 it is (0, 0, -1), and atan2(1, 0) gives 90
        // back.
        _wheelAngle = glm::degrees(std::atan2(-axle.z, axle.x));
    }
    PlayerCharacter::OnStateEnter();
}

void Tractor::Tick(float& speed) {
    // Checked before the base step, so a failure leaves the caller's speed untouched.
    if (!_upgradeMachineConfig)
        throw NotFoundError::For(MachineType::Tractor);
    PlayerCharacter::Tick(speed);
}

void Tractor::MovementTick(float delta) {
    PlayerCharacter::MovementTick(delta);
    // The base clears _isStopped only while the stick is held, so the tween cannot repeat until
    // the tractor is driven again.
    if (_joystickController->IsHolding() || _isStopped || !_rigidbody)
        return;
    const engine::Vec3 velocity = _rigidbody->Velocity();
    if (glm::dot(velocity, velocity) >= RestSquaredSpeed)
        return;
    _isStopped = true;
    if (_baseTweenController) {
        _baseTweenController->Reset();
        _baseTweenController->Play();
    }
}

void Tractor::RotationTick(float delta) {
    PlayerCharacter::RotationTick(delta);
    const CharacterConfig& config = Config();
    // Wheel spin follows the stick, not the velocity of the body.
    const float stick = std::clamp(_joystickController->Speed().Value(), 0.0f, 1.0f);
    // Kept within a turn so the angle does not lose precision over a long drive.
    _currentWheelRotation =
        std::fmod(_currentWheelRotation + config.MaxWheelRotationSpeed * stick * delta, 360.0f);

    // Brings the turn into -180 to 180 so the wheels take the short way. Heading 10 with wheels at
    // 350 gives -340, then 20; heading 350 with wheels at 10 gives 340, then -20.
    float difference = std::fmod(_angle - _wheelAngle, 360.0f);
    if (difference < 0)
        difference += 360.0f;
    if (difference > 180.0f)
        difference -= 360.0f;
    _wheelAngle += difference * std::clamp(config.WheelAngleRotationSpeed * delta, 0.0f, 1.0f);
    // The model has already turned to the stick's heading, so _angle can now take the eased one.
    // With the stick released the next difference is 0 and the wheels hold their yaw.
    _angle = _wheelAngle;

    const engine::Quat spin = engine::EulerDegrees({_currentWheelRotation, 0, 0});
    for (engine::Transform* wheel : _wheels)
        if (wheel)
            wheel->SetLocalRotation(spin);
    // The heading is a world yaw, so front wheels get a world rotation, while the others spin
    // locally.
    const engine::Quat steer = engine::EulerDegrees({_currentWheelRotation, _angle, 0});
    for (engine::Transform* wheel : _forwardWheels)
        if (wheel)
            wheel->SetRotation(steer);
}

} // namespace furrow
