/*
 * Starts the level when the joystick is clicked while this window is shown. The click subscription
 * is made in OnEnable and dropped in OnDisable.
 */
#include "game/ui/hud/MainWindow.h"

#include "game/frame/LevelFlowController.h"
#include "game/ui/JoystickController.h"

namespace furrow {

void MainWindow::Construct(IUser& user, UISystem& uiSystem, JoystickController& joystickController,
                           LevelFlowController& levelFlowController) {
    Window::Construct(user, uiSystem);
    _joystickController = &joystickController;
    _levelFlowController = &levelFlowController;
}

void MainWindow::OnEnable() {
    Window::OnEnable();
    // Only while shown: a touch on the game window must not start anything.
    if (_joystickController)
        _clicked = _joystickController->Clicked().Subscribe([this] { OnJoystickClicked(); });
}

void MainWindow::OnDisable() {
    Window::OnDisable();
    _clicked.Dispose();
}

void MainWindow::OnJoystickClicked() {
    // The window may still be up after the level has started, and the IsStarted check makes
    // further clicks do nothing.
    if (_levelFlowController && !_levelFlowController->IsStarted())
        _levelFlowController->Start();
}

} // namespace furrow
