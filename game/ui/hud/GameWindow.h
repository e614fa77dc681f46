// The full window during play, opened when the day starts and whenever nothing else is left open.
// Its counters and buttons are still to come; for now it is the window the joystick plays under.
// Main thread.
#pragma once

#include "game/ui/Window.h"

namespace furrow {

class GameWindow final : public Window {
public:
    GameWindow() = default;

    bool IsPopup() const override { return false; }
};

} // namespace furrow
