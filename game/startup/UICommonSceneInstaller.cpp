/*
 * Adds the scene's joystick to the container and then injects the level flow controller, which
 * exists before this scene's installer runs.
 */
#include "game/startup/UICommonSceneInstaller.h"

#include "engine/di/Container.h"
#include "game/frame/LevelFlowController.h"
#include "game/ui/JoystickController.h"

namespace furrow {

void UICommonSceneInstaller::Describe(engine::ComponentFields<UICommonSceneInstaller>& fields) {
    fields.Field("_joystickController", &UICommonSceneInstaller::_joystickController);
}

void UICommonSceneInstaller::Construct(engine::Container& container,
                                       LevelFlowController& levelFlowController) {
    InstallBindings(container, levelFlowController);
}

void UICommonSceneInstaller::InstallBindings(engine::Container& container,
                                             LevelFlowController& levelFlowController) {
    // The joystick is optional: without one nothing is bound, and the injection below still
    // happens.
    if (JoystickController* joystick = _joystickController.Get())
        container.BindInstance(*joystick);
    // Must follow the binding, or the container could not offer this joystick during the
    // injection.
    container.Inject(levelFlowController);
}

} // namespace furrow
