/*
 * The parts of the delayed calls that need no template: the check made before a routine starts,
 * and the log entry for an action that throws.
 */
#include "game/support/SceneObjectExtensions.h"

#include "engine/base/Log.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneObject.h"

namespace furrow {

bool SceneObjectExtensions::CanStart(engine::Component& component) {
    if (component.IsActiveAndEnabled())
        return true;
    engine::LogError("scenenode is disabled");
    return false;
}

// Only logs; Run rethrows the exception afterwards, so logging does not swallow it.
void SceneObjectExtensions::LogFailure(engine::Component& component, const std::type_info& action,
                                       const std::exception& e) {
    engine::LogError("[InvokeWithDelay] - exception on action : name: " + component.Name() +
                     ", method: " + engine::DemangledName(action) + ", target: " + component.Type().name +
                     "; ex: " + e.what());
}

} // namespace furrow
