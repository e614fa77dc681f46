// The game itself, run from the command line.
#pragma once

#include "app/CommandLine.h"

namespace furrow::app {

// Boots the game, in a window or headless (content, the project container, the start-up scene) and runs it
// for `options.frames` frames or until SIGINT / SIGTERM or the window closes (the last frame is written to
// `options.screenshot` when given); then shuts down, which saves the profile, and
// returns 0. Broken content, a failed scene load or a failure the loop halts for prints the error (and, in
// a window, shows it on a plain screen) and returns 1.
int RunGame(const Options& options);

} // namespace furrow::app
