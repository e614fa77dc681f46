// The --autoplay hook of the game run: the bot adds its pointer events before the interface routes each
// frame's input, and once it is done the run ends, after that frame is drawn, with the bot's exit code.
#pragma once

#include "app/CommandLine.h"

#include <memory>
#include <string>

namespace engine {
class Input;
}

namespace furrow {
class Game;
namespace autoplay {
class Autoplay;
}
} // namespace furrow

namespace furrow::app {

class AutoplayHook {
public:
    AutoplayHook();
    ~AutoplayHook();

    // Starts the bot `options.autoplay` names (none when empty). False, with `error`, for an unknown name.
    bool Start(const Options& options, Game& game, std::string& error);
    // First thing in each frame's input step.
    void BeforeInput(engine::Input& input);
    // The bot is done and the run stops before the next frame: this one is its last.
    bool EndsAfterThisFrame() const { return _ending; }
    // The run's exit status: the bot's when one ran, else the game's.
    int Status(int gameStatus) const;

private:
    std::unique_ptr<autoplay::Autoplay> _bot;
    bool _quitWhenDone = true;
    bool _ending = false;
};

} // namespace furrow::app
