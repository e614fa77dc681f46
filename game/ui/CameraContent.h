// game/ui/CameraContent: the camera classes content files may name — the CameraController component and
// the CameraRigSettings asset — plus the engine's rig classes they build on. Once, before loading content.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace furrow {

void RegisterCameraContent(engine::ComponentRegistry& registry);

} // namespace furrow
