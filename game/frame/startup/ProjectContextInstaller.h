// The project-wide composition: every object that lives for the whole process, registered in the
// service container in a fixed order. An authored asset (content/settings/ProjectContextInstaller.json)
// whose `_settings` names the settings assets to register.
#pragma once

#include "engine/content/ContentLibrary.h"
#include "game/services/InstallServices.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class AudioDevice;
class Container;
class DebugPanel;
class FrameLoop;
class PhysicsSystem;
class SceneManager;
class TaskScheduler;
class TweenManager;
} // namespace engine

namespace furrow {

class RandomValueGenerator;

class ProjectContextInstaller {
public:
    // What the composition is made in: the engine's runtime and where things live.
    struct Environment {
        engine::FrameLoop* loop = nullptr;
        engine::TaskScheduler* tasks = nullptr;
        engine::SceneManager* scenes = nullptr;
        engine::ContentLibrary* content = nullptr;
        engine::TweenManager* tweens = nullptr;
        engine::PhysicsSystem* physics = nullptr;
        RandomValueGenerator* random = nullptr;
        engine::AudioDevice* audio = nullptr;     // optional: without it the game is silent
        engine::DebugPanel* debugPanel = nullptr; // optional: without it there is no debug menu
        std::filesystem::path dataDir;
        ServicesOptions services;
    };

    // Registers, in order: the engine's runtime (the container holds itself already); (1) every asset of
    // `_settings` under its class (and the interfaces it implements), created and injected when the container
    // starts; (2) LevelFlowController; (3) GlobalData; (4) QualityController, whose installation also binds
    // the services of (6); (5) the scene-resident managers, each instantiated from its template; (7–10)
    // SkinController, Storage, the four profile objects and the storage command factories; then, with a
    // debug panel, the panel and the DebugMenu on it.
    // Throws engine::ContentError for a settings file that does not load.
    void InstallBindings(engine::Container& container, const Environment& environment) const;

    // The settings classes this installer knows how to register, by name.
    static std::vector<std::string> KnownSettings();

    const std::vector<engine::SettingsRef>& Settings() const { return _settings; }
    static void Describe(engine::ContentFields<ProjectContextInstaller>& fields);

private:
    std::vector<engine::SettingsRef> _settings;
};

} // namespace furrow
