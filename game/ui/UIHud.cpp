/*
 * Follows a world point by moving the element's anchors: each Refresh computes the wanted viewport
 * point and closes part of the gap to it. Setup has to come first, since without a system the
 * target is the middle of the screen.
 */
#include "game/ui/UIHud.h"

#include "engine/core/SceneObject.h"
#include "game/ui/InGameUISystem.h"

#include <algorithm>

namespace furrow {

void UIHud::Setup(InGameUISystem& inGameUISystem) {
    _inGameUISystem = WeakRef(&inGameUISystem);
    if (!_transform)
        _transform = WeakRef(Object().GetComponent<engine::RectTransform>());
}

engine::Vec2 UIHud::ExpectedViewportPosition() const {
    const InGameUISystem* system = _inGameUISystem.Get();
    engine::Vec2 position = system ? system->GetViewportPosition(Position() + _offset) : engine::Vec2(0.5f);
    const engine::RectTransform* transform = _transform.Get();
    const engine::RectTransform* parent = transform ? transform->ParentRect() : nullptr;
    const float width = parent ? parent->Size().x : 0.0f;
    const float half = width > 0 ? HalfWidth() / width : 0.0f;
    // A half width of 100 in a parent 1000 wide gives 0.1, so x = 0.02 moves to 0.1 while x = 1.3
    // stays. From 0.5 up the clamp's bounds would meet or cross, so such wide elements are not
    // moved.
    if (half > 0 && half < 0.5f && position.x >= 0 && position.x <= 1)
        position.x = std::clamp(position.x, half, 1 - half);
    return position;
}

engine::Vec2 UIHud::ViewportPosition() const {
    const engine::RectTransform* transform = _transform.Get();
    return transform ? transform->AnchorMin() : engine::Vec2(0.0f);
}

void UIHud::Refresh() {
    _expectedPosition = ExpectedViewportPosition();
    const engine::Vec2 current = ViewportPosition();
    // Speed 10 with a 0.02 s step covers 0.2 of the gap; the cap at 1 prevents overshooting.
    const float t = std::clamp(_lerpSpeed * GetTime().fixedDeltaTime, 0.0f, 1.0f);
    SetupViewportPosition(current + (_expectedPosition - current) * t);
}

void UIHud::SetupViewportPosition(engine::Vec2 position) {
    if (engine::RectTransform* transform = _transform.Get()) {
        transform->SetAnchorMin(position);
        transform->SetAnchorMax(position);
        transform->SetAnchoredPosition(engine::Vec2(0.0f));
    }
}

} // namespace furrow
