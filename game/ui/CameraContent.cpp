/*
 * Registers the engine's rig classes and then the game's own camera component and settings, so one
 * call covers everything camera content needs.
 */
#include "game/ui/CameraContent.h"

#include "engine/camera/CameraContent.h"
#include "engine/content/ComponentRegistry.h"
#include "game/ui/CameraController.h"
#include "game/ui/CameraRigSettings.h"

namespace furrow {

void RegisterCameraContent(engine::ComponentRegistry& registry) {
    engine::RegisterCameraContent(registry);
    registry.Register<CameraController>();
    registry.RegisterSettings<CameraRigSettings>();
}

} // namespace furrow
