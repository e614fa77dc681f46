/*
 * Ties the type names used in content to the two camera component classes that they create.
 */
#include "engine/camera/CameraContent.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

void RegisterCameraContent(ComponentRegistry& registry) {
    registry.Register<VirtualCamera>("VirtualCamera");
    registry.Register<CameraRig>("CameraRig");
}

} // namespace engine
