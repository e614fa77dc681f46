/*
 * Carries out what the worker does in each state: walking to a point, driving the field's path,
 * unloading at the barn and waiting. Entering a state sets the agent going and starts timers,
 * which Update and FixedUpdate advance; a negative timer or frame count means that piece of work
 * is off. The base class supplies the wait for arrival and the easing of the walk animation, so a
 * derived override must call it. States don't switch to one another; they ask the worker for a
 * tick.
 */
#include "game/buildings/StaffStates.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavComponents.h"
#include "game/buildings/Barn.h"
#include "game/buildings/Staff.h"
#include "game/fields/IFieldState.h"
#include "game/fields/PlantingField.h"
#include "game/machines/StaffSettings.h"
#include "game/ui/SelfTweenController.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// Seconds a change of the walk animation takes.
constexpr float kEaseTime = 0.5f;

void SetAgent(engine::NavMeshAgent& agent, float speed, float angularSpeed, float acceleration) {
    agent.SetSpeed(speed);
    agent.SetAngularSpeed(angularSpeed);
    agent.SetAcceleration(acceleration);
}
} // namespace

// ---- base

void StaffState::OnStateExit() {
    // Cancelling stops a transfer that is still running. Dropping the arrival callback matters as
    // much: it must not fire for a state the worker has left.
    if (_token)
        _token->Cancel();
    _token.reset();
    _arrived = nullptr;
    _arrivalFrames = -1;
    _easeTime = -1;
}

void StaffState::WalkParams() {
    SetAgent(_staff->Agent(), _staffSettings->CharacterSpeed, _staffSettings->CharacterAngularSpeed,
             _staffSettings->CharacterAcceleration);
}

void StaffState::AwaitArrival(std::function<void()> arrived) {
    _arrived = std::move(arrived);
    _arrivalFrames = 0;
}

void StaffState::EaseFarmerMove(float target) {
    // Starting from the present value lets a new ease interrupt an old one without a jump.
    _easeFrom = _staff->FarmerMove();
    _easeTo = target;
    _easeTime = 0;
}

void StaffState::Update(float dt) {
    (void)dt;
    if (_arrivalFrames < 0)
        return;
    // The first two updates only count. A path requested on entry may not show on the agent yet,
    // and the walk would seem finished before it began.
    if (_arrivalFrames < 2) {
        ++_arrivalFrames;
        return;
    }
    const engine::NavMeshAgent& agent = _staff->Agent();
    // Arrival means the agent has no path and none pending, so a destination that yields no path
    // ends the wait too.
    if (agent.HasPath() || agent.PathPending())
        return;
    // The wait is closed before the callback runs, so the callback may start another.
    _arrivalFrames = -1;
    if (std::function<void()> arrived = std::move(_arrived))
        arrived();
}

void StaffState::FixedUpdate(float dt) {
    if (_easeTime < 0)
        return;
    // Capped so the last step lands exactly on the target: easing from 1 to 0 gives 0.5 after 0.25
    // s and 0 after 0.5 s.
    _easeTime = std::min(_easeTime + dt, kEaseTime);
    const float p = _easeTime / kEaseTime;
    _staff->SetFarmerMove(_easeFrom + (_easeTo - _easeFrom) * p);
    if (p >= 1)
        _easeTime = -1;
}

// ---- moving to a point

void MoveState::OnStateEnter() {
    WalkParams();
    // Without a point no destination is set, but the arrival wait still runs and leads to a tick.
    if (engine::Transform* point = _point ? _point() : nullptr)
        _staff->Agent().SetDestination(point->Position() +
                                       (_spread ? _staff->RandomOffset() : engine::Vec3(0.0f)));
    EaseFarmerMove(1);
    AwaitArrival([this] {
        _staff->TryTick();
        EaseFarmerMove(0);
    });
}

// ---- cultivating

int CultivateFieldState::PreviousPathIndex(int pathIndex, int pathLength) {
    if (pathLength <= 0)
        return 0;
    // Stops at the first point instead of wrapping: on a path of 4, index 3 gives 2 and index 0
    // stays 0.
    return std::clamp(pathIndex - 1, 0, pathLength - 1);
}

int CultivateFieldState::PathLength() const {
    return static_cast<int>(_plantingField->Path.size());
}

engine::Transform* CultivateFieldState::PathPoint(int index) const {
    if (index < 0 || index >= PathLength())
        return nullptr;
    return _plantingField->Path[static_cast<std::size_t>(index)];
}

void CultivateFieldState::OnStateEnter() {
    _staff->CharacterController().ChangeState(CharacterControllerType::Machine);
    SetAgent(_staff->Agent(), _staffSettings->TractorSpeed, _staffSettings->TractorAngularSpeed,
             _staffSettings->TractorAcceleration);
    StartMovement();
    // An extended field may have a new path, so the agent is sent again to the current index.
    _container.Subscribe(_plantingField->Extended(), [this] { StartMovement(); });
    _container.Subscribe(_plantingField->CurrentState(), [this](IFieldState* state) {
        if (state)
            _staff->AttachmentController().ChangeState(state->MachineAttachmentType());
    });
}

void CultivateFieldState::OnStateExit() {
    StaffState::OnStateExit();
    _waitFrames = -1;
    // Left because the player took over: start the field afresh. Left full: come back where it stopped.
    if (IHarvestBackpack* store = _staff->HarvestBackpack();
        store && store->CanCollect(_plantingField->HarvestType))
        _pathIndex = 0;
    _staff->CharacterController().ChangeState(CharacterControllerType::Person);
    _container.FreeAllSubscribers();
}

void CultivateFieldState::StartMovement() {
    SendToPathPoint();
}

void CultivateFieldState::SendToPathPoint() {
    // With no path the drive rests until the field reports an extension.
    if (PathLength() == 0) {
        _waitFrames = -1;
        return;
    }
    // The path is driven in a loop: with 4 points the index runs 0, 1, 2, 3, 0. This also catches
    // an index left over from a longer path.
    if (_pathIndex >= PathLength())
        _pathIndex = 0;
    // A null entry sets no destination, so the wait finds the agent idle and moves on to the next
    // point.
    if (engine::Transform* point = PathPoint(_pathIndex))
        _staff->Agent().SetDestination(point->Position());
    _waitFrames = 0;
}

void CultivateFieldState::Update(float dt) {
    StaffState::Update(dt);
    if (_waitFrames < 0)
        return;
    // Gives the agent one frame to take up the new destination; otherwise a point could be
    // skipped.
    if (_waitFrames < 1) {
        ++_waitFrames;
        return;
    }
    const engine::NavMeshAgent& agent = _staff->Agent();
    if (agent.HasPath() || agent.PathPending())
        return;
    ++_pathIndex;
    SendToPathPoint();
}

void CultivateFieldState::FixedUpdate(float dt) {
    StaffState::FixedUpdate(dt);
    // Kept below a full turn, so the angle doesn't grow and lose precision: 350 plus 20 becomes
    // 10.
    _currentWheelRotation =
        std::fmod(_currentWheelRotation + _staffSettings->MaxWheelRotationSpeed * dt, 360.0f);
    const engine::Quat spin = engine::EulerDegrees(engine::Vec3(_currentWheelRotation, 0, 0));
    for (engine::Transform* wheel : _wheels)
        if (wheel)
            wheel->SetLocalRotation(spin);
}

// ---- unloading

void DeliveryState::OnStateEnter() {
    WalkParams();
    _staff->Agent().SetDestination(_point->Position());
    _staff->SetFarmerMove(1);
    // Unloading starts only at the delivery point. The token source is kept in the state, so
    // leaving early cancels the transfer.
    AwaitArrival([this] {
        _token = std::make_unique<engine::CancellationSource>();
        _barn->CollectAsync(*_staff, *_barn, _token->Token()).Forget();
        EaseFarmerMove(0);
    });
}

// ---- waiting

void IdleState::OnStateEnter() {
    EaseFarmerMove(0);
    if (_bubbleAppearController) {
        _bubbleAppearController->Object().SetActive(true);
        _bubbleAppearController->Play();
    }
    // Zero starts both the turn and the repeated tick requests.
    _turned = 0;
    _sinceTick = 0;
}

void IdleState::OnStateExit() {
    StaffState::OnStateExit();
    _turned = -1;
    _sinceTick = -1;
    if (_bubbleAppearController)
        _bubbleAppearController->Stop();
    if (_bubbleDisappearController)
        _bubbleDisappearController->Play();
    else if (_bubbleAppearController)
        _bubbleAppearController->Object().SetActive(false); // no way out authored: the bubble just goes
}

void IdleState::Update(float dt) {
    StaffState::Update(dt);
    if (_sinceTick < 0)
        return;
    _sinceTick += dt;
    if (_sinceTick >= TickDelay) {
        // Subtracting keeps the overshoot, so long frames don't stretch the average interval.
        // These repeated requests also cover conditions no event reports, such as the field being
        // enabled.
        _sinceTick -= TickDelay;
        _staff->TryTick();
    }
}

void IdleState::FixedUpdate(float dt) {
    StaffState::FixedUpdate(dt);
    if (_turned < 0)
        return;
    _turned = std::min(_turned + dt, TurnTime);
    const float p = _turned / TurnTime;
    const engine::Quat facing = engine::EulerDegrees(engine::Vec3(0, 180, 0));
    // Blends from the present facing, not the one at entry, so the turn is quick at first: a p of
    // 0.25 and then 0.5 leaves about three eighths of it. At p = 1 the worker faces exactly 180
    // degrees in the world.
    const engine::Quat from = _staff->GetTransform().Rotation();
    const engine::Quat to = glm::dot(from, facing) < 0 ? -facing : facing;
    _staff->SetRotation(glm::normalize(from * (1 - p) + to * p));
    if (p >= 1)
        _turned = -1;
}

} // namespace furrow
