// game/ui/ToggleColorButton: a toggle button that also tints its picture and label by state.
// Main thread.
#pragma once

#include "game/ui/ToggleButton.h"

namespace furrow {

class ToggleColorButton : public ToggleButton {
public:
    // The overload below hides the base's; this one is the same public set-up.
    void Setup(bool isActive, std::function<bool()> func, std::function<std::string()> textFunc = {}) {
        ToggleButton::Setup(isActive, std::move(func), std::move(textFunc));
    }
    void SetColors(engine::Rgba active, engine::Rgba disabled) {
        _activeColor = active;
        _disabledColor = disabled;
    }

    static void Describe(engine::ContentFields<ToggleColorButton>& fields);

protected:
    void Setup(bool isActive) override;

private:
    engine::Rgba _activeColor{1, 1, 1, 1};
    engine::Rgba _disabledColor{0.6f, 0.6f, 0.6f, 1};
};

} // namespace furrow
