// Delayed calls bound to a component's lifetime: disabling or destroying the component's object stops
// them and the action never runs. Main thread; the wait runs on the frame update timing. The action
// lives in the routine's pooled task frame, so a delayed call allocates nothing once play has warmed up.
#pragma once

#include "engine/core/Component.h"
#include "engine/task/TaskScheduler.h"
#include "game/support/AsyncExtensions.h"

#include <exception>
#include <functional>
#include <typeinfo>
#include <utility>

namespace furrow {

struct SceneObjectExtensions {
    // After `delay` seconds of scaled time, calls `action`. On a component that is not active and enabled,
    // logs "scenenode is disabled" and returns an empty routine.
    template <class Action>
    static engine::Routine InvokeWithDelay(engine::Component& component, float delay, Action action) {
        return Start(component, false, delay, std::move(action));
    }
    // The same, one frame later.
    template <class Action>
    static engine::Routine InvokeWithFrameDelay(engine::Component& component, Action action) {
        return Start(component, true, 0, std::move(action));
    }

private:
    template <class Action>
    static engine::Routine Start(engine::Component& component, bool nextFrame, float delay, Action action) {
        if (!CanStart(component))
            return {};
        return engine::StartRoutineWith(component, [&](engine::CancellationToken token) {
            return Run(&component, nextFrame, delay, std::move(action), std::move(token));
        });
    }

    template <class Action>
    static engine::Task<> Run(engine::Component* owner, bool nextFrame, float delay, Action action,
                              engine::CancellationToken token) {
        if (nextFrame)
            co_await engine::NextFrame(engine::Timing::Update, token);
        else
            co_await engine::Delay(delay, token);
        if (!AsyncExtensions::IsCallable(action))
            co_return;
        try {
            action();
        } catch (const std::exception& e) {
            LogFailure(*owner, ActionType(action), e);
            throw;
        }
    }

    template <class Action>
    static const std::type_info& ActionType(const Action& action) {
        if constexpr (requires { action.target_type(); })
            return action.target_type();
        else
            return typeid(Action);
    }

    // Logs "scenenode is disabled" when `component` is not active and enabled.
    static bool CanStart(engine::Component& component);
    // Logs a failed action in the game's fixed format.
    static void LogFailure(engine::Component& component, const std::type_info& action,
                           const std::exception& e);
};

} // namespace furrow
