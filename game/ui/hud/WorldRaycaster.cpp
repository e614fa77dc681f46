/*
 * Gives a world panel's canvas the main camera as its view and decides whether the panel takes
 * pointers at the moment. Both are looked up on demand, so neither a camera nor a window is
 * remembered here between queries.
 */
#include "game/ui/hud/WorldRaycaster.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UISystem.h"
#include "game/ui/WorldPanels.h"
#include "game/ui/hud/GameWindow.h"

namespace furrow {

void WorldRaycaster::Awake() {
    GraphicRaycaster::Awake();
    engine::Canvas* canvas = Object().GetComponent<engine::Canvas>();
    if (!canvas)
        return;
    // Found per ray: the main camera comes and goes with the level scenes.
    const engine::SceneManager* scenes = &Scenes();
    canvas->SetCameraSource([scenes]() -> std::optional<engine::UiCameraView> {
        const engine::Camera* camera = WorldPanels::MainCamera(*scenes);
        if (!camera)
            return std::nullopt;
        return engine::UiCameraViewOf(camera->View());
    });
}

bool WorldRaycaster::IsAcceptingPointers() const {
    // No container, no interface yet, a window switch under way or a front window of another type
    // all refuse pointers; dynamic_cast also yields null for a null Current.
    const UISystem* ui = _container ? _container->TryResolve<UISystem>() : nullptr;
    return ui && !ui->_isSwitchingWindow && dynamic_cast<const GameWindow*>(ui->Current());
}

} // namespace furrow
