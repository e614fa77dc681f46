#include "game/frame/startup/Game.h"

#include "engine/content/ContentFingerprint.h"
#include "game/frame/startup/ContentValidation.h"
#include "game/frame/startup/GameContent.h"
#include "game/frame/startup/ProjectContextInstaller.h"

#include <mutex>
#include <set>
#include <utility>

namespace furrow {

namespace {
const engine::ComponentRegistry& Registered(engine::ComponentRegistry& registry) {
    RegisterGameContent(registry);
    return registry;
}

// Content this process has checked and found sound, by its files' digest and the start scene: a process
// that boots the same files again (a test binary boots the shipped game dozens of times) checks them once.
// Boot may run on the aside thread, hence the lock.
std::mutex g_soundContentLock;
std::set<std::pair<std::uint64_t, std::string>> g_soundContent;

void ValidateContentOnce(engine::ContentLibrary& content, const std::string& startScene) {
    auto key = std::make_pair(engine::ContentFingerprint(content.Root()), startScene);
    {
        std::lock_guard<std::mutex> hold(g_soundContentLock);
        if (g_soundContent.count(key))
            return;
    }
    ValidateContent(content, startScene);
    std::lock_guard<std::mutex> hold(g_soundContentLock);
    g_soundContent.insert(std::move(key));
}
} // namespace

Game::Game(GameOptions options)
    : _options(std::move(options)), _content(_options.contentDir, Registered(_registry)), _scenes(_loop),
      _tasks(_loop), _physics(_scenes), _navigation(_scenes), _random(_options.seed) {
    _tweens.Attach(_loop);
    // Scenes load behind the loading screen or a fade: fewer, longer frames bring the level sooner
    // than a fixed few steps each (every frame on screen costs its drawing too).
    _scenes.SetLoadBudget(0.05f);
}

Game::~Game() {
    try {
        _validation.Wait(); // a game that never booted: what the check found no longer matters
    } catch (...) {
    }
    Shutdown();
    if (_tickHandler >= 0)
        _loop.RemoveHandler(_tickHandler);
    if (_audioHandler >= 0)
        _loop.RemoveHandler(_audioHandler);
    _scenes.SetResolver(nullptr);
    _tweens.Detach();
}

void Game::ValidateAside() {
    if (_booted || _validatedAside)
        return;
    _validation = engine::AsideJob([this] { ValidateContentOnce(_content, _options.startScene); });
    _validatedAside = true;
}

void Game::Boot() {
    if (_booted)
        return;
    _booted = true;
    // All of it before anything is built: broken content stops the game here, not halfway into a level.
    if (_validatedAside)
        _validation.Wait();
    else
        ValidateContentOnce(_content, _options.startScene);
    _audio.Open();
    std::unique_ptr<ProjectContextInstaller> installer = _content.LoadSettings<ProjectContextInstaller>();
    ProjectContextInstaller::Environment environment;
    environment.loop = &_loop;
    environment.tasks = &_tasks;
    environment.scenes = &_scenes;
    environment.content = &_content;
    environment.tweens = &_tweens;
    environment.physics = &_physics;
    environment.random = &_random;
    environment.audio = &_audio;
    environment.debugPanel = &_debugPanel;
    environment.dataDir = _options.dataDir;
    environment.services = _options.services;
    installer->InstallBindings(_container, environment);
    _scenes.SetResolver(&_container);
    _container.Start();
    _tickHandler = _loop.AddHandler(engine::Phase::Update, -100, [this] { _container.Tick(); });
    // After every component's late update: positioned voices follow the listener moved there.
    _audioHandler = _loop.AddHandler(engine::Phase::LateUpdate, 1000, [this] { _audio.Update(); });
    _content.LoadSceneAsync(_scenes, _options.startScene, engine::LoadSceneMode::Single);
}

void Game::Shutdown() {
    if (_shutDown || !_booted)
        return;
    _shutDown = true;
    if (_container.IsStarted())
        _container.Dispose();
}

} // namespace furrow
