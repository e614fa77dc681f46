#include "game/buildings/StaffStateMachine.h"

namespace furrow {

void StaffStateMachine::Tick() {
    IStaffState* current = CurrentState().Value();
    if (!current)
        return;
    for (const Transition<IStaffState>& transition : current->Transitions())
        if (transition.Condition()()) {
            ChangeState(transition.To());
            return;
        }
}

void AddStaffTransitions(const StaffStates& s, const StaffConditions& is) {
    auto playerAway = [is] { return !is.PlayerOnField() && is.FieldWorkable(); };
    auto stepAside = [is] { return is.PlayerOnField() || !is.FieldWorkable(); };

    s.ToFieldPath->AddTransition(*s.Cultivate, [is] { return is.InField() && is.FieldWorkable(); });
    s.ToFieldPath->AddTransition(*s.ToFieldIdle, stepAside);

    s.Cultivate->AddTransition(
        *s.ToFieldIdle, [is] { return (is.PlayerOnField() && is.PlayerInMachine()) || !is.FieldWorkable(); });
    s.Cultivate->AddTransition(*s.Deliver, [is] { return !is.StoreAccepts(); });

    s.ToFieldIdle->AddTransition(*s.Cultivate, playerAway);
    s.ToFieldIdle->AddTransition(*s.IdleAtField,
                                 [is, stepAside] { return stepAside() && !is.AgentHasPath(); });

    // Emptied into the barn's last room it goes back to work, as an empty worker waiting at the barn does:
    // waiting for room it no longer needs, it would stand at the delivery point with no bubble for good.
    s.Deliver->AddTransition(*s.ToFieldPath, [is] { return is.StoreEmpty(); });
    s.Deliver->AddTransition(*s.ToBarnIdle, [is] { return !is.StoreEmpty() && !is.BarnAccepts(); });

    s.ToBarnIdle->AddTransition(*s.IdleAtBarn, [is] { return !is.StoreEmpty() && !is.BarnAccepts(); });
    s.ToBarnIdle->AddTransition(*s.Deliver, [is] { return !is.StoreEmpty() && is.BarnAccepts(); });

    s.IdleAtBarn->AddTransition(*s.ToFieldPath, [is] { return !is.HoldsType(); });
    s.IdleAtBarn->AddTransition(*s.Deliver, [is] { return is.HoldsType() && is.BarnAccepts(); });

    s.IdleAtField->AddTransition(*s.ToFieldPath,
                                 [is, playerAway] { return is.StoreAccepts() && playerAway(); });
    s.IdleAtField->AddTransition(*s.Deliver, [is] { return !is.StoreAccepts(); });
}

} // namespace furrow
