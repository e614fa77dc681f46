/*
 * Tests the renderer's world bounding box, not its mesh, so the answer can be true when no pixel
 * shows.
 */
#include "game/ui/CameraExtensions.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

bool CameraExtensions::IsRendererVisible(const engine::Camera* camera, const engine::MeshRenderer* renderer) {
    if (!renderer || !camera)
        return false;
    return camera->IsVisible(renderer->WorldBounds());
}

} // namespace furrow
