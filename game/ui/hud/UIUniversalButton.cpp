#include "game/ui/hud/UIUniversalButton.h"

#include "engine/core/SceneObject.h"

#include <utility>

namespace furrow {

void UIUniversalButton::Awake() {
    if (engine::Button* button = _button.Get())
        _clicked = button->OnClick().Subscribe([this] {
            // A copy: the action may set the button up again (a purchase refreshes its item).
            if (std::function<void()> action = _action)
                action();
        });
}

void UIUniversalButton::Setup(PriceData priceData, std::function<void()> action) {
    _action = std::move(action);
    Object().SetActive(true);
    if (UICurrencyElement* element = _currencyElement.Get())
        element->Setup(priceData);
}

void UIUniversalButton::Hide() {
    Object().SetActive(false);
}

} // namespace furrow
