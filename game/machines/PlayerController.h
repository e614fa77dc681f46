// The player: a farmer with two bodies driven by the joystick on every physics step. It registers
// itself in GlobalData, publishes the planting field it stands on, sums the speed bonuses of the road
// and field zones it is in (the tractor uses them), and switches the camera when it changes bodies.
#pragma once

#include "engine/physics/PhysicsListener.h"
#include "engine/task/TaskScheduler.h"
#include "game/frame/SpeedAffectorType.h"
#include "game/machines/BaseFarmer.h"
#include "game/support/SubscribersContainer.h"

#include <map>

namespace furrow {

class SpeedAffectorSettings;
class GlobalData;
class CameraController;

class PlayerController : public BaseFarmer, public engine::IPhysicsListener {
public:
    PlayerController() = default;

    // The camera controller is optional: without one bound the player looks for the rig in its scene, and
    // a level without a rig (headless tests) drives on.
    void Construct(engine::Container& diContainer, SpeedAffectorSettings& speedAffectorSettings,
                   GlobalData& globalData, CameraController* cameraController);

    // A speed zone of `type` was entered or left. Zones of one type count once; types add up. A type
    // without a SpeedAffectorConfig throws NotFoundError while the player is inside one.
    void OnSpeedAffect(SpeedAffectorType type, bool isEnter);
    float AdditionalSpeed() const { return _additionalSpeed; }
    float AdditionalRotationSpeed() const { return _additionalRotationSpeed; }
    bool IsPlayer() const override { return true; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::ContentFields<PlayerController>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    std::unique_ptr<::furrow::AttachmentController> GetAttachmentController() override;

private:
    void OnCharacterChanged(ICharacterState* state);

    SubscribersContainer _container;
    std::map<SpeedAffectorType, int> _speedAffectors;
    bool _isInitialized = false;
    SpeedAffectorSettings* _speedAffectorSettings = nullptr;
    GlobalData* _globalData = nullptr;
    CameraController* _cameraController = nullptr;
    float _additionalSpeed = 0;
    float _additionalRotationSpeed = 0;
    engine::Routine _subscribeRoutine;
};

} // namespace furrow
