/*
 * Holds a mesh and a material handle, given directly or resolved from names, and submits them with
 * the object's matrix and colour. Awake finds the world first and then resolves names, because
 * resolving needs the world's resources. The name setters clear the old handle and resolve again,
 * and handle changes end in a bounds refresh. Without a world, resolving and registering do
 * nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

// The cached matrix and its version are left at their defaults, so a copy works out the matrix of
// its own object.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), IRenderable(other), _world(other._world), _mesh(other._mesh),
      _material(other._material), _override(other._override), _castShadows(other._castShadows),
      _model(other._model), _meshName(other._meshName), _materialName(other._materialName) {}

void MeshRenderer::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
    ResolveNames();
}

void MeshRenderer::SetMesh(MeshId mesh) {
    _mesh = mesh;
    ShapeChanged();
}

void MeshRenderer::SetMaterial(MaterialId material) {
    _material = material;
    ShapeChanged();
}

void MeshRenderer::ShapeChanged() {
    if (RenderWorld* world = _world.Get())
        world->RefreshBounds(*this);
}

// This box is in mesh space, unlike WorldBounds; CullTransform supplies the placement.
Bounds MeshRenderer::CullBounds() const {
    // What the draw list draws: nothing without both a mesh and a look.
    if (!_world || !_mesh || !_material)
        return {};
    return _world->Resources().MeshBounds(_mesh);
}

void MeshRenderer::SetModel(std::shared_ptr<const ModelDescription> model) {
    _model = std::move(model);
    // A handle left in place would stop ResolveNames from looking, as it fills only empty ones.
    _mesh = {};
    ResolveNames();
}

void MeshRenderer::SetMeshName(std::string meshName) {
    _meshName = std::move(meshName);
    _mesh = {};
    ResolveNames();
}

void MeshRenderer::SetMaterialName(std::string materialName) {
    _materialName = std::move(materialName);
    _material = {};
    ResolveNames();
}

// Fills only handles that are still empty, and a model wins over a mesh name. Without a world it
// leaves them for Awake.
void MeshRenderer::ResolveNames() {
    RenderWorld* world = _world.Get();
    if (!world)
        return;
    RenderResources& resources = world->Resources();
    if (!_mesh && _model) {
        // Every tile of a field names the same model: bake it once, then share the mesh by its key.
        const std::string key = MeshKey(*_model);
        _mesh = resources.FindMesh(key);
        if (!_mesh)
            _mesh = resources.AddMesh(BuildModel(*_model), key);
    } else if (!_mesh && !_meshName.empty()) {
        _mesh = resources.FindMesh(_meshName);
    }
    // A renderer with no model and no names keeps its empty material. Otherwise an empty material
    // name means Lit, and a look made here is added to the resources rather than held by this
    // renderer alone.
    if (!_material && (_model || !_meshName.empty() || !_materialName.empty())) {
        const std::string name = _materialName.empty() ? std::string("Lit") : _materialName;
        _material = resources.FindMaterial(name);
        if (!_material) {
            engine::Material look;
            look.name = name;
            _material = resources.AddMaterial(look);
        }
    }
    ShapeChanged();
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
    // The stored version starts at UINT64_MAX so that the first call computes the matrix.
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
