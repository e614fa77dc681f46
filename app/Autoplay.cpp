#include "app/Autoplay.h"

#include "engine/input/Input.h"
#include "tools/autoplay/Autoplay.h"

#include <cstdio>

namespace furrow::app {

AutoplayHook::AutoplayHook() = default;
AutoplayHook::~AutoplayHook() = default;

bool AutoplayHook::Start(const Options& options, Game& game, std::string& error) {
    if (options.autoplay.empty())
        return true;
    // With a frame count the run lasts that long, so a screenshot shows where the bot left the farm.
    _quitWhenDone = options.frames < 0;
#ifdef __EMSCRIPTEN__
    // The page is built without the bots: its command line (app/web/shell.html) names none.
    (void)game;
    error = "the browser build has no autoplay bots (--autoplay " + options.autoplay + ")";
    return false;
#else
    _bot = autoplay::CreateAutoplay(options.autoplay, game, stdout, error);
    return _bot != nullptr;
#endif
}

void AutoplayHook::BeforeInput(engine::Input& input) {
    if (!_bot)
        return;
    // The frame the bot ended in is drawn before the run stops, so a screenshot shows how it ended.
    if (_ending) {
        input.RequestQuit();
        return;
    }
    _bot->BeforeInput(input);
    _ending = _bot->IsDone() && _quitWhenDone;
}

int AutoplayHook::Status(int gameStatus) const {
    if (!_bot || gameStatus != 0)
        return gameStatus;
    return _bot->IsDone() ? _bot->ExitCode() : 1;
}

} // namespace furrow::app
