// The installer of the "UICommon" scene: when the scene is built it registers the scene's shared
// user-interface objects (the window system, the stick, the currency bar, the floating texts) in the project
// container and injects the LevelFlowController again, so its optional reference to the window system is
// filled. It must come first in the scene, so the objects injected after it can already find what it
// registers.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "game/frame/LevelFlowController.h"
#include "game/ui/AnnouncerController.h"
#include "game/ui/JoystickController.h"
#include "game/ui/UISystem.h"
#include "game/ui/hud/UICurrencyBar.h"

namespace furrow {

class UICommonSceneInstaller : public engine::Component {
public:
    void Construct(engine::Container& container, LevelFlowController& levelFlowController);

    static void Describe(engine::ComponentFields<UICommonSceneInstaller>& fields);

private:
    void InstallBindings(engine::Container& container, LevelFlowController& levelFlowController);

    engine::Handle<UISystem> _uiSystem;
    engine::Handle<JoystickController> _joystickController;
    engine::Handle<UICurrencyBar> _currencyBar;
    engine::Handle<AnnouncerController> _announcerController;
};

} // namespace furrow
