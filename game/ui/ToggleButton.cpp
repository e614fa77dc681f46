/*
 * Shows a state that the button itself does not store: a click runs the supplied action and hands
 * the bool it returns to the virtual one-argument Setup, which sets the sprite and, in the colour
 * variant, the tint too. The label is asked for anew after each change, so its function sees what
 * the action left behind.
 */
#include "game/ui/ToggleButton.h"
#include "game/ui/ToggleColorButton.h"

#include "engine/content/ContentFields.h"

namespace furrow {

void ToggleButton::Describe(engine::ContentFields<ToggleButton>& fields) {
    fields.Field("_image", &ToggleButton::_image);
    fields.Field("_text", &ToggleButton::_text);
}

void ToggleButton::Awake() {
    Button::Awake();
    // Listening to the click event (not the pointer) lets simulated presses toggle too.
    _click = OnClick().Subscribe([this] { OnClicked(); });
}

void ToggleButton::Setup(bool isActive, std::function<bool()> func, std::function<std::string()> textFunc) {
    _func = std::move(func);
    _textFunc = std::move(textFunc);
    // Virtual, so a ToggleColorButton gets its tint here as well as on later clicks.
    Setup(isActive);
    UpdateText();
}

void ToggleButton::Setup(bool isActive) {
    if (engine::UiImage* image = _image.Get())
        image->SetSprite(isActive ? _activeSprite : _disabledSprite);
}

void ToggleButton::OnClicked() {
    // Before Setup gives it an action, a click has nothing to toggle.
    if (!_func)
        return;
    Setup(_func());
    UpdateText();
}

void ToggleButton::UpdateText() {
    // With no text function the label keeps the text it already has.
    if (!_textFunc)
        return;
    if (engine::Text* text = _text.Get())
        text->SetText(_textFunc());
}

void ToggleColorButton::Describe(engine::ContentFields<ToggleColorButton>& fields) {
    fields.Inherit<ToggleButton>();
    fields.Field("_activeColor", &ToggleColorButton::_activeColor);
    fields.Field("_disabledColor", &ToggleColorButton::_disabledColor);
}

void ToggleColorButton::Setup(bool isActive) {
    ToggleButton::Setup(isActive);
    const engine::Rgba color = isActive ? _activeColor : _disabledColor;
    if (engine::UiImage* image = _image.Get())
        image->SetColor(color);
    if (engine::Text* text = _text.Get())
        text->SetColor(color);
}

} // namespace furrow
