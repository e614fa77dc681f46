// game/ui/ToggleButton: a two-state button. Its action is a function that performs the change and
// returns the new state; the picture (and, optionally, the label) show that state. Main thread; clicks
// arrive before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <optional>
#include <string>

namespace furrow {

class ToggleButton : public engine::Button {
public:
    ToggleButton() = default;

    // Shows `isActive` and makes `func` the click's action; `textFunc` (optional) gives the label.
    void Setup(bool isActive, std::function<bool()> func, std::function<std::string()> textFunc = {});

    void SetImage(engine::UiImage* image) { _image = WeakRef(image); }
    void SetText(engine::Text* text) { _text = WeakRef(text); }
    void SetSprites(std::optional<engine::UiSprite> active, std::optional<engine::UiSprite> disabled) {
        _activeSprite = std::move(active);
        _disabledSprite = std::move(disabled);
    }

    static void Describe(engine::ContentFields<ToggleButton>& fields);

protected:
    // Shows the state: the active or the disabled picture.
    virtual void Setup(bool isActive);
    void Awake() override;

    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::Text> _text;

private:
    void OnClicked();
    void UpdateText();

    std::optional<engine::UiSprite> _activeSprite;
    std::optional<engine::UiSprite> _disabledSprite;
    std::function<bool()> _func;
    std::function<std::string()> _textFunc;
    engine::Subscription _click;
};

} // namespace furrow
