// Frame-loop-bound asynchronous primitives the game is written with: interpolate over time, call
// after a delay, move an object to a point or along a path. Each returns a Task that callers usually
// start and Forget(). Main thread; resumed at the given loop timing.
#pragma once

#include "engine/core/Transform.h"
#include "engine/curve/Curve.h"
#include "engine/task/TaskScheduler.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace furrow {

struct AsyncExtensions {
    // Calls `handler(p)` after every step until the elapsed time reaches `executionTime`; p = elapsed ÷
    // executionTime, not clamped (the last call may exceed 1), mapped through `curve` when given. Never
    // called at 0, nor at all when executionTime ≤ 0.
    static engine::Task<> Lerp(std::function<void(float)> handler, float executionTime,
                               const engine::Curve* curve = nullptr, engine::CancellationToken token = {},
                               engine::Timing timing = engine::Timing::Update);

    // Waits `delay` seconds of scaled game time, then calls `action` (never when cancelled first, nor
    // when it is an empty function). The action lives in the task's pooled frame, not in a function
    // object of its own: delayed calls run every frame of play.
    template <class Action>
    static engine::Task<> InvokeWithDelay(float delay, Action action, engine::CancellationToken token = {}) {
        co_await engine::Delay(delay, token);
        if (IsCallable(action))
            action();
    }

    // False for an empty std::function (or function pointer); true for any other callable.
    template <class Action>
    static bool IsCallable(const Action& action) {
        if constexpr (std::is_constructible_v<bool, const Action&>)
            return static_cast<bool>(action);
        else
            return true;
    }

    // Moves `transform` to `point` at `movementSpeed` units per second, turning toward the travel direction
    // (away from it when `isRevertedMovement`) at `rotationSpeed`. A failure or cancellation ends the move
    // quietly where the object is.
    static engine::Task<> MoveToPoint(engine::Transform& transform, engine::Vec3 point, float movementSpeed,
                                      float rotationSpeed, engine::CancellationToken token = {},
                                      engine::Timing timing = engine::Timing::Update,
                                      bool isRevertedMovement = false);

    // MoveToPoint through every point in order, then `callback`.
    static engine::Task<> MoveByPath(engine::Transform& transform, std::vector<engine::Vec3> points,
                                     float movementSpeed, float rotationSpeed,
                                     engine::CancellationToken token = {},
                                     engine::Timing timing = engine::Timing::Update,
                                     bool isRevertedMovement = false, std::function<void()> callback = {});
};

} // namespace furrow
