// The autoplay bots: scripted players that drive the running game through the same input a thumb gives
// (pointer events on the joystick and on buttons) and read only what the game shows in public (the
// player's place, the field's stage, the store's counts), to test and demonstrate whole loops.
// Main thread; BeforeInput runs once per frame between the platform's events and the UI's routing.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace furrow {
class Game;
}

namespace furrow::autoplay {

class Autoplay {
public:
    virtual ~Autoplay() = default;

    // Adds this frame's pointer events to `input`.
    virtual void BeforeInput(engine::Input& input) = 0;
    // The script has ended, well or badly; the run may stop.
    virtual bool IsDone() const = 0;
    // 0 when the script reached its goal, 1 when it timed out or the game could not be played.
    virtual int ExitCode() const = 0;
    // What the bot is doing now ("driving"), as its time-out message would name it; "" once done.
    virtual const char* Activity() const { return IsDone() ? "" : "playing"; }
};

// The bot for `script`, reporting on `out`; null with `error` set for a name no bot answers to.
std::unique_ptr<Autoplay> CreateAutoplay(const std::string& script, Game& game, std::FILE* out,
                                         std::string& error);
std::vector<std::string> ScriptNames();

} // namespace furrow::autoplay
