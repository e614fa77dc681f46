// The engine demonstration run by `furrow --demo` (and by a windowed `furrow` until the game's start-up
// scene exists): opens the window (or runs headless), plays the demo scene, writes --screenshot.
#pragma once

#include "app/CommandLine.h"

namespace furrow::app {

// The process exit code: 0, or 2 when the window cannot open (the message names the ways out).
int RunDemo(const Options& options);

} // namespace furrow::app
