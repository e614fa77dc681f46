/*
 * Keeps a pressed and a hovered flag from pointer events and shows them as a tint on one target
 * graphic; a click is passed on as an event. Handlers and setters change a flag or setting and
 * then call ApplyTint, which works the state out afresh through CurrentState. The tint is pushed,
 * not polled, so a change in a CanvasGroup above shows at the next ApplyTint.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::EffectiveInteractable(Object());
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    // Needs both flags: a pointer held down but moved off shows Normal, and Pressed again once it
    // returns.
    if (_pressed && _hovered)
        return State::Pressed;
    if (_hovered)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _target = WeakRef(graphic);
    ApplyTint();
}

void Selectable::Awake() {
    // A target set before Awake is kept.
    if (!_target)
        _target = WeakRef(Object().GetComponent<Graphic>());
}

void Selectable::SetColors(const SelectableColors& colors) {
    _colors = colors;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = _target.Get();
    if (!g)
        return;
    switch (CurrentState()) {
    case State::Normal:
        g->SetTint(_colors.normal);
        break;
    case State::Highlighted:
        g->SetTint(_colors.highlighted);
        break;
    case State::Pressed:
        g->SetTint(_colors.pressed);
        break;
    case State::Disabled:
        g->SetTint(_colors.disabled);
        break;
    }
}

void Selectable::OnDisable() {
    // Cleared so that OnEnable does not bring back a press or hover whose end was never delivered.
    _pressed = _hovered = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyTint();
}

void Button::Press() {
    // Tested here, not in the pointer handler, so simulated clicks obey the same conditions.
    if (IsActiveAndEnabled() && IsInteractable())
        _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

} // namespace engine
