// game/ui/CameraExtensions: what the game asks a camera about the world — whether a renderer is in view.
// Pure queries; main thread, any phase.
#pragma once

namespace engine {
class Camera;
class MeshRenderer;
} // namespace engine

namespace furrow {

struct CameraExtensions {
    // False when `renderer` (or `camera`) is missing; otherwise whether the renderer's bounding box meets
    // the camera's view frustum.
    static bool IsRendererVisible(const engine::Camera* camera, const engine::MeshRenderer* renderer);
};

} // namespace furrow
