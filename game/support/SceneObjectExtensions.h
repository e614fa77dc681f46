// Delayed calls bound to a component's lifetime: disabling or destroying the component's object stops
// them and the action never runs. Main thread; the wait runs on the frame update timing.
#pragma once

#include "engine/core/Component.h"
#include "engine/task/TaskScheduler.h"

#include <functional>

namespace furrow {

struct SceneObjectExtensions {
    // After `delay` seconds of scaled time, calls `action`. On a component that is not active and enabled,
    // logs "scenenode is disabled" and returns an empty routine.
    static engine::Routine InvokeWithDelay(engine::Component& component, float delay,
                                           std::function<void()> action);
    // The same, one frame later.
    static engine::Routine InvokeWithFrameDelay(engine::Component& component, std::function<void()> action);
};

} // namespace furrow
