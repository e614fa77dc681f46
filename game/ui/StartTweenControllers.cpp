#include "game/support/SceneObjectExtensions.h"
#include "game/ui/ChildStartTweenController.h"
#include "game/ui/SelfSingleStartTweenController.h"

namespace furrow {

namespace {

// Only the first activation waits a frame: the layout of a freshly built screen settles in it.
template <class Controller>
void PlayOnActivation(Controller& controller, bool& isSkipFrameNeeded) {
    if (!isSkipFrameNeeded) {
        controller.Play();
        return;
    }
    SceneObjectExtensions::InvokeWithFrameDelay(controller, [&controller] { controller.Play(); });
    isSkipFrameNeeded = false;
}

} // namespace

void SelfSingleStartTweenController::OnEnable() {
    SelfTweenController::OnEnable();
    PlayOnActivation(*this, _isSkipFrameNeeded);
}

void SelfSingleStartTweenController::OnDisable() {
    SelfTweenController::OnDisable();
    Reset();
}

void ChildStartTweenController::OnEnable() {
    ChildTweenController::OnEnable();
    PlayOnActivation(*this, _isSkipFrameNeeded);
}

void ChildStartTweenController::OnDisable() {
    ChildTweenController::OnDisable();
    Reset();
}

} // namespace furrow
