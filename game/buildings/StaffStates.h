// The states of a staff worker. Each state's running work (the arrival wait, easing the walk blend,
// the path loop, the unloading) lives under the state and stops when the state is left: the worker
// forwards frames and physics steps only to its current state.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/base/Math.h"
#include "engine/reactive/Subscription.h"
#include "game/buildings/StaffStateMachine.h"
#include "game/support/SubscribersContainer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace furrow {

class Staff;
class Barn;
class PlantingField;
class StaffSettings;
class SelfTweenController;

class StaffState : public IStaffState {
public:
    const std::vector<Transition<IStaffState>>& Transitions() const override { return _transitions; }
    void AddTransition(IStaffState& to, std::function<bool()> condition) override {
        _transitions.emplace_back(&to, std::move(condition));
    }
    void OnStateExit() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

protected:
    StaffState(Staff& staff, const StaffSettings& settings) : _staff(&staff), _staffSettings(&settings) {}

    void WalkParams();
    // Waits two frames, then until the agent has no path, then runs `arrived` (unless the state is left).
    void AwaitArrival(std::function<void()> arrived);
    // Eases the walk blend from where it is to `target` over half a second of physics steps.
    void EaseFarmerMove(float target);

    Staff* _staff;
    const StaffSettings* _staffSettings;
    std::unique_ptr<engine::CancellationSource> _token;

private:
    std::vector<Transition<IStaffState>> _transitions;
    std::function<void()> _arrived;
    int _arrivalFrames = -1; // frames waited; -1: not waiting
    float _easeFrom = 0, _easeTo = 0, _easeTime = -1;
};

class MoveState final : public StaffState {
public:
    // `spread`: aim at a random point within a unit of the destination, so workers sent to one spot
    // do not stack on it.
    MoveState(Staff& staff, const StaffSettings& settings, std::function<engine::Transform*()> point,
              bool spread)
        : StaffState(staff, settings), _point(std::move(point)), _spread(spread) {}
    void OnStateEnter() override;

private:
    std::function<engine::Transform*()> _point;
    bool _spread;
};

class CultivateFieldState final : public StaffState {
public:
    CultivateFieldState(Staff& staff, const StaffSettings& settings, PlantingField& field,
                        std::vector<engine::Transform*> wheels)
        : StaffState(staff, settings), _plantingField(&field), _wheels(std::move(wheels)) {}
    void OnStateEnter() override;
    void OnStateExit() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

    // The path point before the next one, kept inside the path (0 for an empty path).
    int PreviousPathIndex() const { return PreviousPathIndex(_pathIndex, PathLength()); }
    static int PreviousPathIndex(int pathIndex, int pathLength);
    int PathIndex() const { return _pathIndex; }
    engine::Transform* PathPoint(int index) const;

private:
    int PathLength() const;
    void StartMovement();
    void SendToPathPoint();

    SubscribersContainer _container;
    PlantingField* _plantingField;
    std::vector<engine::Transform*> _wheels;
    float _currentWheelRotation = 0;
    int _pathIndex = 0;
    int _waitFrames = -1; // frames since the agent was sent; -1: the path loop is not running
};

class DeliveryState final : public StaffState {
public:
    DeliveryState(Staff& staff, const StaffSettings& settings, engine::Transform* point, Barn* barn)
        : StaffState(staff, settings), _point(point), _barn(barn) {}
    void OnStateEnter() override;

private:
    engine::Transform* _point;
    Barn* _barn;
};

class IdleState final : public StaffState {
public:
    static constexpr float TickDelay = 5.0f;
    static constexpr float TurnTime = 0.75f;

    IdleState(Staff& staff, const StaffSettings& settings, SelfTweenController* appear,
              SelfTweenController* disappear)
        : StaffState(staff, settings), _bubbleAppearController(appear),
          _bubbleDisappearController(disappear) {}
    void OnStateEnter() override;
    void OnStateExit() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;

private:
    SelfTweenController* _bubbleAppearController;
    SelfTweenController* _bubbleDisappearController;
    float _sinceTick = -1; // -1: not idling
    float _turned = -1;    // seconds into the turn; -1: not turning
};

} // namespace furrow
