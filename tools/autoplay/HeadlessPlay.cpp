/*
 * Boots a game without a window and steps it at a fixed frame length. Each frame runs in one
 * order: the bot writes its touches, the event system routes them to the UI, then the loop ticks,
 * so a touch acts in the frame it was made. The constructor throws when the script name is
 * unknown.
 */
#include "tools/autoplay/HeadlessPlay.h"

#include <stdexcept>

namespace furrow::autoplay {

namespace {
const engine::Vec2 kScreen(540, 960);
} // namespace

HeadlessPlay::HeadlessPlay(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                           const std::string& script, std::FILE* out, bool draws, float frameSeconds)
    : _draws(draws), _frameSeconds(frameSeconds) {
    GameOptions options;
    options.contentDir = contentDir;
    options.dataDir = dataDir;
    options.seed = 7;
    _game = std::make_unique<Game>(options);
    _game->Loop().SetFixedFrameDelta(frameSeconds);
    _world = std::make_unique<engine::RenderWorld>(_resources, &_game->Scenes());
    _world->SetViewportSize(kScreen);
    _events = std::make_unique<engine::EventSystem>(_game->Scenes());
    _events->SetScreenSize(kScreen);
    _game->Boot();
    std::string error;
    _bot = CreateAutoplay(script, *_game, out, error);
    if (!_bot)
        throw std::runtime_error(error);
}

HeadlessPlay::~HeadlessPlay() {
    _game->Shutdown();
}

bool HeadlessPlay::PlayUntil(const std::string& activity, long maxFrames) {
    for (long i = 0; i < maxFrames && !_bot->IsDone(); ++i) {
        // Tested before a frame is played, so an activity that already holds costs none.
        if (activity == _bot->Activity())
            return true;
        Frame();
    }
    return activity == _bot->Activity();
}

void HeadlessPlay::Frame() {
    _input.BeginFrame(_now += _frameSeconds);
    _bot->BeforeInput(_input);
    _events->Process(_input);
    // The frame's length comes from SetFixedFrameDelta in the constructor.
    _game->Loop().Tick(0);
    if (!_draws)
        return;
    _world->Collect(_frame);
    _ui.Build(_game->Scenes(), kScreen, nullptr);
}

} // namespace furrow::autoplay
