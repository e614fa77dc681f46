// A staff worker's behaviour: seven states joined by guarded transitions. The machine takes the first
// transition of the current state whose condition holds, and only when ticked: the worker ticks it a
// fixed delay after something relevant changed, never every frame.
#pragma once

#include "game/support/IState.h"
#include "game/support/StateMachine.h"
#include "game/support/Transition.h"

#include <functional>
#include <vector>

namespace furrow {

class IStaffState : public IState {
public:
    virtual const std::vector<Transition<IStaffState>>& Transitions() const = 0;
    virtual void AddTransition(IStaffState& to, std::function<bool()> condition) = 0;
    // One rendered frame and one physics step of the state's running work; nothing once left.
    virtual void Update(float dt) { (void)dt; }
    virtual void FixedUpdate(float dt) { (void)dt; }
};

class StaffStateMachine final : public StateMachine<IStaffState> {
public:
    explicit StaffStateMachine(IStaffState* initial) : StateMachine<IStaffState>(initial) {}
    // At most one transition: the first whose condition holds, else nothing.
    void Tick();
};

// What the transitions ask about the worker's world, each read when a tick evaluates it.
struct StaffConditions {
    std::function<bool()> InField;         // the worker stands in its own field's trigger
    std::function<bool()> PlayerOnField;   // the player's current field is the worker's
    std::function<bool()> PlayerInMachine; // the player drives its tractor
    std::function<bool()> FieldWorkable;   // the field's plot is bought and the field is out
    std::function<bool()> StoreAccepts;    // the worker's store takes one more of the field's crop
    std::function<bool()> StoreEmpty;
    std::function<bool()> HoldsType; // the worker carries some of the field's crop
    std::function<bool()> BarnAccepts;
    std::function<bool()> AgentHasPath;
};

struct StaffStates {
    IStaffState* ToFieldPath;
    IStaffState* Cultivate;
    IStaffState* ToFieldIdle;
    IStaffState* IdleAtField;
    IStaffState* Deliver;
    IStaffState* ToBarnIdle;
    IStaffState* IdleAtBarn;
};

// Adds every state's transitions, in evaluation order. A field that is not workable (its plot not
// bought) counts as one the player is on: the worker waits beside it.
void AddStaffTransitions(const StaffStates& states, const StaffConditions& is);

} // namespace furrow
