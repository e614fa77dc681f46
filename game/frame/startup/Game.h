// The running game: the engine's runtime (frame loop, tasks, scenes), the content library and the
// project container, from boot (install, start, first scene) to the shutdown that saves the profile.
// Main thread; the owner ticks Loop() once per frame.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/base/Aside.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/debugui/DebugPanel.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "game/services/InstallServices.h"
#include "game/support/RandomValueGenerator.h"

#include <cstdint>

#include <filesystem>
#include <memory>
#include <string>

namespace furrow {

struct GameOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    ServicesOptions services;
    // The scene the game opens with: the loading screen.
    std::string startScene = "Startup";
    // Of the game's one random source: the same seed plays the same game.
    std::uint32_t seed = RandomValueGenerator::DefaultSeed;
};

class Game {
public:
    explicit Game(GameOptions options);
    // Shuts down first if nobody did.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts the content check of Boot on a thread beside the caller, who leaves this game alone until
    // Boot (which waits for it and throws what it found). Without threads it runs in Boot as before.
    void ValidateAside();
    // Opens the sound device (a machine without one runs silent), installs the project container from
    // content/settings/ProjectContextInstaller.json, starts it (the profile objects load their records)
    // and begins loading the start-up scene. Throws
    // engine::ContentError for broken content, and what a service throws while starting.
    void Boot();
    // Disposes the container once: every profile object saves its record.
    void Shutdown();

    // What the game cannot go on after, or "": broken content, a scene load that failed, a missing
    // injection or content met while playing (the loop halts for those).
    const std::string& FatalError() const {
        return _content.FailedLoad().empty() ? _loop.HaltError() : _content.FailedLoad();
    }

    engine::FrameLoop& Loop() { return _loop; }
    engine::SceneManager& Scenes() { return _scenes; }
    engine::Container& Container() { return _container; }
    engine::ContentLibrary& Content() { return _content; }
    engine::AudioDevice& Audio() { return _audio; }
    // The developer's overlay with the debug menu on it; the owner feeds it input and draws it.
    engine::DebugPanel& DebugPanel() { return _debugPanel; }
    const engine::ComponentRegistry& Registry() const { return _registry; }

private:
    GameOptions _options;
    // Declared so they are destroyed in the safe order: tasks unwind while their objects live, scenes go
    // while the services they use live, the container before the content it was read from.
    engine::FrameLoop _loop;
    // Outlives the scenes: their sound sources stop their voices as they go.
    engine::AudioDevice _audio;
    // Outlives the container, whose debug menu has its options on it.
    engine::DebugPanel _debugPanel;
    engine::ComponentRegistry _registry;
    engine::ContentLibrary _content;
    engine::Container _container;
    engine::SceneManager _scenes;
    engine::TaskScheduler _tasks;
    engine::TweenManager _tweens;
    engine::PhysicsSystem _physics;
    // Bakes each level's mesh from its ground and obstacle boxes when they first load.
    engine::NavigationSystem _navigation;
    RandomValueGenerator _random;
    int _tickHandler = -1;
    int _audioHandler = -1;
    bool _booted = false;
    bool _shutDown = false;
    bool _validatedAside = false;
    // Last: it reads the content library until it is waited for.
    engine::AsideJob _validation;
};

} // namespace furrow
