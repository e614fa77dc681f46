// engine/camera/CameraContent: the camera rig classes content files may name (VirtualCamera, CameraRig)
// with their authored fields. Owns no content and no rig.
// Register once, before loading, on the main thread.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterCameraContent(ComponentRegistry& registry);

} // namespace engine
