// The base of every state machine in the game: the current state as an observable value, with exit,
// the new state's OnStateChosen, notification and enter run synchronously, in that order, inside
// ChangeState. The machine does not own
// its states; whoever derives it does.
#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "game/support/IState.h"

#include <type_traits>

namespace furrow {

template <class T>
class StateMachine {
    static_assert(std::is_base_of_v<IState, T>, "a machine's states derive from IState");

public:
    virtual ~StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // The current state (null for none); a new observer receives it at once.
    const engine::ReadOnlyReactiveProperty<T*>& CurrentState() const { return _currentState; }

    // Exits the current state (if any), then sets and enters `state`. Changing to the current state runs
    // its exit and enter again without notifying observers.
    void ChangeState(T* state) {
        if (T* current = _currentState.Value())
            current->OnStateExit();
        SetCurrentState(state);
    }

protected:
    explicit StateMachine(T* initial) { SetCurrentState(initial); }

    void SetCurrentState(T* state) {
        if (state)
            state->OnStateChosen();
        _currentState.Set(state);
        if (state)
            state->OnStateEnter();
    }

private:
    engine::ReactiveProperty<T*> _currentState;
};

} // namespace furrow
