// The player's machine: its top speed comes from the tractor's upgrade level, road and field zones add
// their bonuses, its wheels spin with the stick and its front wheels steer toward the heading. When it
// comes to rest it plays its rest tween, once per stop.
#pragma once

#include "game/machines/PlayerCharacter.h"

#include <vector>

namespace furrow {

class BaseTweenController;
struct UpgradeMachineConfig;

class Tractor : public PlayerCharacter {
public:
    // Below this squared speed (about 2.53 units per second) a released tractor counts as at rest.
    static constexpr float RestSquaredSpeed = 6.4f;

    Tractor() = default;

    float AdditionalSpeed() const override;
    float AdditionalRotationSpeed() const override;
    // Throws NotFoundError when the catalogue has no tractor.
    void RefreshSpeed() override;
    void Init(CharacterController& controller) override;
    void OnStateEnter() override;
    void Tick(float& speed) override;
    void MovementTick(float delta) override;
    void RotationTick(float delta) override;

    float WheelAngle() const { return _wheelAngle; }
    float CurrentWheelRotation() const { return _currentWheelRotation; }

    static void Describe(engine::ContentFields<Tractor>& fields);

protected:
private:
    std::vector<engine::Transform*> _wheels;             // authored: spin about their local X
    std::vector<engine::Transform*> _forwardWheels;      // authored: spin and steer
    BaseTweenController* _baseTweenController = nullptr; // authored, optional: the rest tween
    float _currentWheelRotation = 0;
    float _wheelAngle = 0;
    const UpgradeMachineConfig* _upgradeMachineConfig = nullptr;
};

} // namespace furrow
