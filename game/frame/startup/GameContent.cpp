/*
 * Fills the component registry with the classes that content files can name: the engine's groups,
 * then the game's, then a few classes registered one by one. Game runs it while constructing its
 * ContentLibrary, so the registry is filled before the library receives it. ValidateContent later
 * walks the registered settings to find missing files.
 */
#include "game/frame/startup/GameContent.h"

#include "engine/anim/AnimContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderContent.h"
#include "engine/tween/TweenContent.h"
#include "engine/ui/UiContent.h"
#include "game/buildings/BuildingsContent.h"
#include "game/buildings/clients/ClientsContent.h"
#include "game/fields/FieldsContent.h"
#include "game/fields/plots/PlotsContent.h"
#include "game/frame/FrameContent.h"
#include "game/frame/startup/LevelSceneInstaller.h"
#include "game/frame/startup/ProjectContextInstaller.h"
#include "game/frame/startup/StartupManager.h"
#include "game/frame/startup/UICommonSceneInstaller.h"
#include "game/machines/MachinesContent.h"
#include "game/services/GraphicsQualitySettings.h"
#include "game/support/SupportContent.h"
#include "game/tutorial/TutorialContent.h"
#include "game/ui/CameraContent.h"
#include "game/ui/InterfaceContent.h"
#include "game/ui/hud/HudContent.h"

namespace furrow {

void RegisterGameContent(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsContent(registry);
    engine::RegisterNavContent(registry);
    engine::RegisterAnimContent(registry);
    engine::RegisterRenderContent(registry);
    engine::RegisterTweenContent(registry);
    engine::RegisterUiContent(registry);
    RegisterInterfaceContent(registry);
    RegisterSupportContent(registry);
    RegisterFrameContent(registry);
    RegisterMachinesContent(registry);
    RegisterFieldsContent(registry);
    RegisterPlotsContent(registry);
    RegisterBuildingsContent(registry);
    RegisterClientsContent(registry);
    RegisterCameraContent(registry);
    RegisterHudContent(registry);
    RegisterTutorialContent(registry);
    // Registering a settings class makes its file mandatory: ValidateContent throws when a
    // registered one has no file. Game::Boot loads this one to install the project's bindings.
    registry.RegisterSettings<ProjectContextInstaller>();
    registry.RegisterSettings<GraphicsQualitySettings>();
    registry.Register<StartupManager>();
    // ValidateContent builds the shared interface scene and looks for this component on its first
    // object, so the scene's file depends on this registration.
    registry.Register<UICommonSceneInstaller>();
    registry.Register<LevelSceneInstaller>();
    // The level scenes author their sun. No shipped scene authors a camera: the game camera comes with
    // the rig the level installer builds.
    registry.Register<engine::Camera>("Camera");
    registry.Register<engine::DirectionalLight>("DirectionalLight");
}

} // namespace furrow
