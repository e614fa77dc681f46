#include "game/support/SceneObjectExtensions.h"

#include "engine/base/Log.h"
#include "engine/core/Inject.h"
#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

// Runs the action and logs its failure in the game's fixed format before letting it end the routine.
void RunLogged(engine::Component& component, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        engine::LogError("[InvokeWithDelay] - exception on action : name: " + component.Name() +
                         ", method: " + engine::DemangledName(action.target_type()) +
                         ", target: " + component.Type().name + "; ex: " + e.what());
        throw;
    }
}

engine::Routine Start(engine::Component& component,
                      std::function<engine::Task<>(engine::CancellationToken)> body) {
    if (!component.IsActiveAndEnabled()) {
        engine::LogError("scenenode is disabled");
        return {};
    }
    return engine::StartRoutine(component, body);
}

} // namespace

engine::Routine SceneObjectExtensions::InvokeWithDelay(engine::Component& component, float delay,
                                                       std::function<void()> action) {
    engine::Component* owner = &component;
    return Start(component, [owner, delay, action](engine::CancellationToken token) -> engine::Task<> {
        co_await engine::Delay(delay, token);
        if (action)
            RunLogged(*owner, action);
    });
}

engine::Routine SceneObjectExtensions::InvokeWithFrameDelay(engine::Component& component,
                                                            std::function<void()> action) {
    engine::Component* owner = &component;
    return Start(component, [owner, action](engine::CancellationToken token) -> engine::Task<> {
        co_await engine::NextFrame(engine::Timing::Update, token);
        if (action)
            RunLogged(*owner, action);
    });
}

} // namespace furrow
