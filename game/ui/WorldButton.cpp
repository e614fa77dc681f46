/*
 * Turns pointer events into a squash, its release and the configured action. The squash needs a
 * tween manager, but a click runs the action without one.
 */
#include "game/ui/WorldButton.h"

#include "engine/base/Log.h"
#include "game/ui/PressSquash.h"

namespace furrow {

void WorldButton::OnPointerDown(engine::PointerEventData&) {
    if (_tweens)
        PressSquash::Press(*_tweens, _scaleObjects, _scaleReference);
}

void WorldButton::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void WorldButton::OnPointerExit(engine::PointerEventData&) {
    Release();
}

void WorldButton::OnPointerClick(engine::PointerEventData&) {
    if (_action)
        _action();
    engine::LogInfo("Clicked");
}

// Shared by lifting and sliding off, so either one ends the squash.
void WorldButton::Release() {
    if (_tweens)
        PressSquash::Release(*_tweens, _scaleObjects);
}

} // namespace furrow
