/*
 * Adds the stick and two windows to the given registry, one Register call per component type, and
 * keeps no state.
 */
#include "game/hud/HudContent.h"

#include "engine/content/ComponentRegistry.h"
#include "game/hud/GameWindow.h"
#include "game/hud/MainWindow.h"
#include "game/ui/JoystickController.h"

namespace furrow {

void RegisterHudContent(engine::ComponentRegistry& registry) {
    registry.Register<JoystickController>();
    registry.Register<MainWindow>();
    registry.Register<GameWindow>();
}

} // namespace furrow
