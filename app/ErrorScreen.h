// The plain screen a windowed game shows when it cannot go on (broken content, a failure while playing):
// the error in words, until the player closes the window (or the run's frame limit is reached).
#pragma once

#include "app/CommandLine.h"
#include "app/Graphics.h"
#include "engine/platform/Application.h"

#include <string>

namespace furrow::app {

// Draws `error` with `graphics` on `app`'s window; writes `options.screenshot` of its last frame when
// asked. Returns false when that screenshot could not be written.
bool ShowErrorScreen(engine::Application& app, Graphics& graphics, const std::string& error,
                     const Options& options);

} // namespace furrow::app
