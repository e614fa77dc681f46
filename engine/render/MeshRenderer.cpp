#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), IRenderable(other), _world(other._world), _mesh(other._mesh),
      _material(other._material), _override(other._override), _castShadows(other._castShadows) {}

void MeshRenderer::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void MeshRenderer::OnEnable() {
    if (_world)
        _world->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (_world)
        _world->Unregister(*this);
}

Rgba MeshRenderer::Color() const {
    if (_override)
        return *_override;
    const engine::Material* m = _world ? _world->Resources().GetMaterial(_material) : nullptr;
    return m ? m->baseColor : Rgba{};
}

const Mat4& MeshRenderer::WorldMatrix() const {
    // Most renderers never move (tiles, buildings): reuse the matrix until the hierarchy changes.
    const Transform& t = Object().GetTransform();
    uint64_t version = t.HierarchyVersion();
    if (version != _matrixVersion) {
        _worldMatrix = t.LocalToWorld();
        _matrixVersion = version;
    }
    return _worldMatrix;
}

Bounds MeshRenderer::WorldBounds() const {
    if (!_world)
        return {};
    return _world->Resources().MeshBounds(_mesh).Transformed(WorldMatrix());
}

void MeshRenderer::SubmitTo(SubmitContext& context) {
    context.draws.Submit(_mesh, _material, WorldMatrix(), Color(), _castShadows);
}

} // namespace engine
