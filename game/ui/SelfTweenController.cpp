/*
 * Rebuilds the list from the object's own animations; clearing it first keeps repeated validation
 * from adding duplicates.
 */
#include "game/ui/SelfTweenController.h"

#include "engine/core/SceneObject.h"

namespace furrow {

void SelfTweenController::Validate() {
    _animations.clear();
    for (engine::TweenAnimation* animation : Object().GetComponents<engine::TweenAnimation>())
        _animations.push_back(WeakRef(animation));
    CalculateMaxAnimation();
}

} // namespace furrow
