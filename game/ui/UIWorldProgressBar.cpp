/*
 * Ties the bar's progress subscription to its object being active: enabling subscribes, disabling
 * frees the subscription, and a progress value near 0 deactivates the object.
 */
#include "game/ui/UIWorldProgressBar.h"

#include "engine/core/SceneObject.h"
#include "game/support/FloatExtensions.h"

namespace furrow {

void UIWorldProgressBar::Init() {
    ServiceBehaviour::Init();
    Object().SetActive(false);
}

void UIWorldProgressBar::OnEnable() {
    if (!_globalData)
        return;
    // The value delivered at once belongs to the showing, not to a count that has just ended.
    _isSubscribing = true;
    _container.Subscribe(_globalData->EnterNormalizedProgress(),
                         [this](float value) { OnProgressChanged(value); });
    _isSubscribing = false;
}

void UIWorldProgressBar::OnDisable() {
    _container.FreeAllSubscribers();
}

void UIWorldProgressBar::Setup(engine::Transform& target) {
    Object().SetActive(true);
    // The position is taken once, so the bar does not follow a target that moves later.
    GetTransform().SetPosition(target.Position() + _offset);
}

void UIWorldProgressBar::OnProgressChanged(float value) {
    if (engine::UiImage* bar = _progressBar.Get())
        bar->SetFillAmount(value);
    // A value near 0 received during OnEnable only empties the bar; without the flag, Setup could
    // hide it again immediately.
    if (!_isSubscribing && FloatExtensions::AlmostEquals(value, 0))
        Object().SetActive(false);
}

} // namespace furrow
