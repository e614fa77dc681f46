#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void SpriteRenderer::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void SpriteRenderer::OnEnable() {
    if (_world)
        _world->Register(*this);
}

void SpriteRenderer::OnDisable() {
    if (_world)
        _world->Unregister(*this);
}

Mat4 SpriteRenderer::CanvasToWorld(const CameraView& camera) const {
    const Transform& t = Object().GetTransform();
    Mat4 place;
    if (_facing == SpriteFacing::Camera) {
        // Upright, turned to the camera, keeping the object's position and scale.
        place = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(camera.rotation) *
                glm::scale(Mat4(1.0f), t.LossyScale());
    } else {
        place = t.LocalToWorld();
        if (_facing == SpriteFacing::Ground) // canvas up (−y) points along the object's +Z
            place = place * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    }
    // The canvas runs y down; the world runs y up.
    return place * glm::scale(Mat4(1.0f), Vec3(1, -1, 1));
}

void SpriteRenderer::SubmitTo(SubmitContext& context) {
    if (_size.x <= 0 || _size.y <= 0 || _color.a <= 0)
        return;
    Batch2D& batch = context.world.AddWorldCanvas(CanvasToWorld(context.camera));
    const Rect2D rect{-_size.x * 0.5f, -_size.y * 0.5f, _size.x, _size.y};
    if (_texture)
        batch.AddImage(rect, _texture, _uv, _color, _cornerRadius);
    else
        batch.AddRect(rect, _color, _cornerRadius);
}

} // namespace engine
