/*
 * Rebuilds the list of tween animations under the object from scratch, so that repeated validation
 * leaves no duplicates.
 */
#include "game/ui/ChildTweenController.h"

#include "engine/core/SceneObject.h"

namespace furrow {

void ChildTweenController::Validate() {
    _animations.clear();
    for (engine::TweenAnimation* animation : Object().GetComponentsInChildren<engine::TweenAnimation>(true))
        _animations.push_back(WeakRef(animation));
    CalculateMaxAnimation();
}

} // namespace furrow
