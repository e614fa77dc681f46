// engine/render/SpriteRenderer: a textured (or plain) quad placed in the world — icons on the ground,
// signs, bubbles — facing along its transform, lying flat, or turned to the camera. Drawn blended and
// depth-tested after the opaque scene, far to near. Registers with the RenderWorld while enabled.
// Main thread; any phase. The world is injected (Construct) or found through the scene manager.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/render/Batch2D.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class SpriteFacing : uint8_t {
    Transform, // in the object's XY plane, facing its -Z (towards a camera that looks along +Z)
    Ground,    // lying in the object's XZ plane, facing up
    Camera     // turned to face the camera, upright (a billboard)
};

class SpriteRenderer : public Component, public IRenderable {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other)
        : Component(other), IRenderable(other), _world(other._world), _texture(other._texture),
          _uv(other._uv), _size(other._size), _color(other._color), _facing(other._facing),
          _cornerRadius(other._cornerRadius) {}

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    TextureId Texture() const { return _texture; }
    void SetTexture(TextureId texture, UvRect uv = {}) {
        _texture = texture;
        _uv = uv;
    }
    Vec2 Size() const { return _size; } // world units, before the object's scale
    void SetSize(Vec2 size) { _size = size; }
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    SpriteFacing Facing() const { return _facing; }
    void SetFacing(SpriteFacing facing) { _facing = facing; }
    // Rounded corners in world units (flat markers without a texture).
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

    // Canvas (sprite-local, y down, centred) → world, as it would be drawn from `camera`.
    Mat4 CanvasToWorld(const CameraView& camera) const;

    // Content (RenderContent.h): "size", "color", "facing", "cornerRadius".
    static void Describe(ContentFields<SpriteRenderer>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SubmitTo(SubmitContext& context) override;

private:
    RenderWorldRef _world;
    TextureId _texture;
    UvRect _uv;
    Vec2 _size{1, 1};
    Rgba _color{1, 1, 1, 1};
    SpriteFacing _facing = SpriteFacing::Transform;
    float _cornerRadius = 0;
};

} // namespace engine
