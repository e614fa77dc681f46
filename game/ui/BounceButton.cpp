/*
 * Adds press feedback to the engine button. Each pointer handler lets the base button react first,
 * then updates the pressed flag, raises the event and starts the squash or spring-back. Until
 * Construct supplies the tween manager the events still fire, but nothing is animated.
 */
#include "game/ui/BounceButton.h"

#include "engine/content/ContentFields.h"
#include "game/ui/PressSquash.h"

namespace furrow {

void BounceButton::Describe(engine::ContentFields<BounceButton>& fields) {
    fields.Field("_scaleReference", &BounceButton::_scaleReference);
    fields.Field("_scaleObjects", &BounceButton::_scaleObjects);
}

void BounceButton::OnPointerDown(engine::PointerEventData& data) {
    Button::OnPointerDown(data);
    _isPressed = true;
    _pressed.Invoke();
    if (_tweens)
        PressSquash::Press(*_tweens, _scaleObjects, _scaleReference);
}

void BounceButton::OnPointerUp(engine::PointerEventData& data) {
    Button::OnPointerUp(data);
    Release();
}

void BounceButton::OnPointerExit(engine::PointerEventData& data) {
    Button::OnPointerExit(data);
    Release();
}

void BounceButton::OnDisable() {
    Button::OnDisable();
    // A button disabled while held ends its press here, so IsPressed does not stay true; an idle
    // button raises no Released event.
    if (_isPressed)
        Release();
}

void BounceButton::Release() {
    _isPressed = false;
    _released.Invoke();
    if (_tweens)
        PressSquash::Release(*_tweens, _scaleObjects);
}

} // namespace furrow
