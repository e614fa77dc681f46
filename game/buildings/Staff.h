// A hired farmhand bound to one planting field: a farmer moved by a navigation agent instead of the
// joystick. It drives its tractor over the field's path, fills its backpack with the harvest, unloads at
// the barn when full, waits when there is nothing to do and steps aside while the player drives on its
// field. Its seven states change only at a tick, StateDelay after something relevant changed.
// Lives in the level scene. Main thread; states run on the frame update and the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/physics/PhysicsListener.h"
#include "game/buildings/StaffStateMachine.h"
#include "game/buildings/StaffStates.h"
#include "game/machines/BaseFarmer.h"
#include "game/support/SubscribersContainer.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AnimatorComponent;
class NavMeshAgent;
class Transform;
} // namespace engine

namespace furrow {

class Barn;
class GlobalData;
class ILevelData;
class PlantingField;
class RandomValueGenerator;
class SelfTweenController;
class StaffSettings;

class Staff final : public BaseFarmer, public engine::IPhysicsListener {
public:
    Staff() = default;

    void Construct(engine::Container& diContainer, GlobalData& globalData, ILevelData& levelData,
                   StaffSettings& staffSettings, RandomValueGenerator& random);

    // Asks for a state-machine tick StateDelay seconds from now; merged into one already pending.
    void TryTick();
    bool IsTickPending() const { return _pendingTick.has_value(); }
    float StateDelay = 3;

    // The states' view of the worker.
    engine::NavMeshAgent& Agent() const { return *_agent; }
    void SetFarmerMove(float value);
    float FarmerMove() const { return _farmerMove; }
    // Turns the worker; the agent keeps the facing until it moves again.
    void SetRotation(const engine::Quat& rotation);
    engine::Vec3 RandomOffset() const;
    PlantingField* TargetField() const { return _targetPlantingField; }
    Barn* TargetBarn() const { return _barn; }

    // Null before Start.
    const StaffStateMachine* StateMachine() const { return _stateMachine.get(); }
    // The current state's name (ToFieldPath, Cultivate, ...); "" before Start.
    const char* StateName() const;
    const CultivateFieldState* Cultivating() const { return _cultivate.get(); }

    static void Describe(engine::ContentFields<Staff>& fields);

protected:
    std::unique_ptr<::furrow::AttachmentController> GetAttachmentController() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Subscribe();
    bool PlayerOnField() const;
    bool PlayerInMachine() const;
    bool FieldWorkable() const;
    bool BarnAccepts() const;

    SubscribersContainer _container;
    std::vector<engine::Transform*> _wheels;
    engine::NavMeshAgent* _agent = nullptr;
    engine::AnimatorComponent* _animator = nullptr;
    PlantingField* _targetPlantingField = nullptr;
    engine::Transform* _plantingFieldIdlePoint = nullptr;
    engine::Transform* _deliveryPoint = nullptr;
    engine::Transform* _barnIdlePoint = nullptr;
    Barn* _barn = nullptr;
    SelfTweenController* _bubbleAppearController = nullptr;
    SelfTweenController* _bubbleDisappearController = nullptr;
    // The fields whose triggers the worker is inside. Neighbouring fields' boxes may
    // overlap: leaving one must not forget the field the worker still stands in.
    std::vector<PlantingField*> _interactedPlantingFields;
    std::unique_ptr<StaffStateMachine> _stateMachine;
    engine::Subscription _stateLog;
    GlobalData* _globalData = nullptr;
    ILevelData* _levelData = nullptr;
    StaffSettings* _staffSettings = nullptr;
    RandomValueGenerator* _random = nullptr;
    std::optional<float> _pendingTick; // seconds left to the scheduled tick
    float _farmerMove = 0;

    std::unique_ptr<MoveState> _toFieldPath, _toFieldIdle, _toBarnIdle;
    std::unique_ptr<CultivateFieldState> _cultivate;
    std::unique_ptr<DeliveryState> _deliver;
    std::unique_ptr<IdleState> _idleAtField, _idleAtBarn;
};

} // namespace furrow
