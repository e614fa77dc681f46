// The game as `furrow --headless --autoplay SCRIPT` runs it, one frame at a time, for the benchmarks
// and tests that measure a stretch of real play (a frame's cost, its heap allocations): the bot's
// input, the UI's routing, the loop's tick, and the render collection and HUD draw a window would add.
// Main thread; frames are 1/60 s of game time unless told otherwise.
#pragma once

#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDraw.h"
#include "game/frame/startup/Game.h"
#include "tools/autoplay/Autoplay.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace furrow::autoplay {

class HeadlessPlay {
public:
    // Boots the game on `contentDir` with its save in `dataDir` and starts `script`, reporting on `out`.
    // Without `draws` a frame leaves out the render collection and the HUD's draw lists, as
    // `furrow --headless` does: for tests that look at play, not at what a frame costs. Every frame
    // lasts `frameSeconds` of game time (a slow phone's frame rate, played alike).
    HeadlessPlay(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                 const std::string& script, std::FILE* out, bool draws = true,
                 float frameSeconds = 1.0f / 60.0f);
    ~HeadlessPlay();

    // Plays until the bot's activity is `activity` (true) or it ends or `maxFrames` pass (false).
    bool PlayUntil(const std::string& activity, long maxFrames);
    void Frame();
    // Hands the game to `bot` from the next frame on (a second run of a script on a game the first
    // one has warmed up).
    void StartBot(std::unique_ptr<Autoplay> bot) { _bot = std::move(bot); }

    Game& GetGame() { return *_game; }
    Autoplay& Bot() { return *_bot; }
    engine::EventSystem& Events() { return *_events; }

private:
    engine::RenderResources _resources;
    std::unique_ptr<Game> _game;
    std::unique_ptr<engine::RenderWorld> _world;
    std::unique_ptr<engine::EventSystem> _events;
    engine::UiDrawPass _ui;
    engine::Input _input;
    engine::RenderFrame _frame;
    std::unique_ptr<Autoplay> _bot;
    double _now = 0;
    bool _draws;
    float _frameSeconds;
};

} // namespace furrow::autoplay
