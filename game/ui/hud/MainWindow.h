// The full window shown after a level scene has loaded. It waits for the first touch of the joystick,
// which starts the day; the level flow then opens the game window. Main thread.
#pragma once

#include "engine/reactive/Subscription.h"
#include "game/ui/Window.h"

namespace furrow {

class JoystickController;
class LevelFlowController;

class MainWindow final : public Window {
public:
    MainWindow() = default;

    bool IsPopup() const override { return false; }

    void Construct(IUser& user, UISystem& uiSystem, JoystickController& joystickController,
                   LevelFlowController& levelFlowController);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnJoystickClicked();

    JoystickController* _joystickController = nullptr;
    LevelFlowController* _levelFlowController = nullptr;
    engine::Subscription _clicked;
};

} // namespace furrow
