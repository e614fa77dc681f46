// engine/render/MeshRenderer: the component that shows a mesh with a shared material at its object's
// transform, with an optional per-renderer colour override (the material — one per look — is never copied).
// Registers with the RenderWorld while enabled; submits one instance per frame. No per-frame hook.
// Main thread; any phase. The world is injected (Construct) or found through the scene manager.
// Content authors a model, a mesh or a material by name (RenderContent.h); names resolve when it wakes.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/render/Model.h"
#include "engine/render/RenderWorld.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class MeshRenderer : public Component, public IRenderable {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshId mesh, MaterialId material) : _mesh(mesh), _material(material) {}
    MeshRenderer(const MeshRenderer& other);

    void Construct(RenderWorld* world) { _world = RenderWorld::RefOf(world); }

    MeshId Mesh() const { return _mesh; }
    void SetMesh(MeshId mesh);
    MaterialId Material() const { return _material; }
    void SetMaterial(MaterialId material);

    // ---- per-renderer overrides
    void SetColor(Rgba color) { _override = color; }
    void ClearColor() { _override.reset(); }
    bool HasColorOverride() const { return _override.has_value(); }
    // The override, else the material's base colour (white when there is no material).
    Rgba Color() const;

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    // The mesh's box around its world placement; empty without a mesh or a world.
    Bounds WorldBounds() const;
    RenderWorld* World() const { return _world.Get(); }

    // ---- by name (content): a model baked into a mesh of its name once per resource set, or a mesh
    // already registered under `meshName`; a material of that name (a plain lit white look is made for
    // a name not yet known). Applied when the renderer wakes, or at once when it already has a world.
    void SetModel(std::shared_ptr<const ModelDescription> model);
    void SetMeshName(std::string meshName);
    void SetMaterialName(std::string materialName);
    static void Describe(ContentFields<MeshRenderer>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SubmitTo(SubmitContext& context) override;
    Transform* CullTransform() override { return &Object().GetTransform(); }
    Bounds CullBounds() const override;

private:
    void ShapeChanged();
    const Mat4& WorldMatrix() const;
    void ResolveNames();

    RenderWorldRef _world;
    MeshId _mesh;
    MaterialId _material;
    std::optional<Rgba> _override;
    bool _castShadows = true;
    std::shared_ptr<const ModelDescription> _model; // shared by every copy of a template
    std::string _meshName;
    std::string _materialName;
    mutable Mat4 _worldMatrix{1.0f};
    mutable uint64_t _matrixVersion = UINT64_MAX;
};

} // namespace engine
