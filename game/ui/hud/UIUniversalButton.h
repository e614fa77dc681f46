// game/ui/hud/UIUniversalButton: a button that shows a price and runs the action it was set up with
// when clicked. Main thread; clicks arrive before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "game/frame/PriceData.h"
#include "game/ui/hud/UICurrencyElement.h"

#include <functional>

namespace furrow {

class UIUniversalButton : public engine::Component {
public:
    UIUniversalButton() = default;

    // Shows the button with `priceData`; a click runs `action` (nothing when it is empty).
    void Setup(PriceData priceData, std::function<void()> action);
    void Hide();

    engine::Button* Button() const { return _button.Get(); }
    UICurrencyElement* CurrencyElement() const { return _currencyElement.Get(); }

    static void Describe(engine::ContentFields<UIUniversalButton>& fields) {
        fields.Field("_button", &UIUniversalButton::_button).Required();
        fields.Field("_currencyElement", &UIUniversalButton::_currencyElement).Required();
    }

protected:
    void Awake() override;
    void OnDestroy() override { _clicked.Dispose(); }

private:
    engine::Handle<engine::Button> _button;
    engine::Handle<UICurrencyElement> _currencyElement;
    std::function<void()> _action;
    engine::Subscription _clicked;
};

} // namespace furrow
