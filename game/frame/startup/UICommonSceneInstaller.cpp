/*
 * Passes the scene's authored interface objects to the container it is constructed with. Construct
 * does all the work through InstallBindings: each handle that resolves is bound by reference, and
 * the window system also gets its default window and the callbacks through which the flow
 * controller opens windows. The controller is injected last, once the bindings exist.
 */
#include "game/frame/startup/UICommonSceneInstaller.h"

#include "engine/di/Container.h"
#include "game/frame/LevelFlowController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/MainWindow.h"
#include "game/ui/hud/ResultWindow.h"

namespace furrow {

void UICommonSceneInstaller::Describe(engine::ComponentFields<UICommonSceneInstaller>& fields) {
    // What they name is bound for the whole interface and every level: one left out fails while playing.
    fields.Field("_uiSystem", &UICommonSceneInstaller::_uiSystem).Required();
    fields.Field("_joystickController", &UICommonSceneInstaller::_joystickController).Required();
    fields.Field("_currencyBar", &UICommonSceneInstaller::_currencyBar).Required();
    fields.Field("_announcerController", &UICommonSceneInstaller::_announcerController).Required();
}

void UICommonSceneInstaller::Construct(engine::Container& container,
                                       LevelFlowController& levelFlowController) {
    InstallBindings(container, levelFlowController);
}

void UICommonSceneInstaller::InstallBindings(engine::Container& container,
                                             LevelFlowController& levelFlowController) {
    if (UISystem* uiSystem = _uiSystem.Get()) {
        container.BindInstance(*uiSystem);
        uiSystem->SetDefaultWindow<GameWindow>();
        // The callbacks capture nothing and receive the window system as an argument, so the
        // controller can name windows without depending on their classes or on this installer's
        // lifetime.
        levelFlowController.SetWindows({
            .showMain = [](UISystem& ui) { ui.ShowWindow<MainWindow>(); },
            .showGame = [](UISystem& ui) { ui.ShowWindow<GameWindow>(); },
            .showResult = [](UISystem& ui, const WindowData& data) { ui.ShowWindow<ResultWindow>(data); },
            .showFail = [](UISystem& ui) { ui.ShowWindow<FailWindow>(); },
        });
    }
    if (JoystickController* joystick = _joystickController.Get())
        container.BindInstance(*joystick);
    if (UICurrencyBar* currencyBar = _currencyBar.Get())
        container.BindInstance(*currencyBar);
    if (AnnouncerController* announcer = _announcerController.Get())
        container.BindInstance(*announcer);
    // Keep this after every BindInstance: injected earlier, the controller would not find the
    // window system bound above.
    container.Inject(levelFlowController);
}

} // namespace furrow
