/*
 * Writes one log line whenever its after-shown hook runs.
 */
#include "game/hud/GameWindow.h"

#include "engine/base/Log.h"

namespace furrow {

void GameWindow::AfterShown() {
    engine::LogInfo("window shown: GameWindow");
}

} // namespace furrow
