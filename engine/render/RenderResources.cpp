/*
 * Stores meshes, materials and textures in vectors and hands out ids that are the index plus one.
 * Entries are never removed or reordered, so an id stays valid for the registry's lifetime.
 * Lookups with an id of zero or past the end return null, zero or an empty value, and updates
 * ignore it. Pointers and references into entries are weaker than ids: adding another entry of the
 * same kind may move them.
 */
#include "engine/render/RenderResources.h"

namespace engine {
namespace {
// MeshBounds returns a reference, so its answer for an unknown id needs an object that outlives
// the call.
const Bounds kNoBounds;
} // namespace

RenderResources::RenderResources() {
    // One opaque white RGBA pixel. It is the first texture added, so it gets id 1.
    Image white(1, 1, 4);
    white.pixels = {255, 255, 255, 255};
    _white = AddTexture(std::move(white), {false, false, false});
}

MeshId RenderResources::AddMesh(MeshData mesh, std::string name) {
    // Bounds supplied by the caller are kept and only empty ones are computed. UpdateMesh differs:
    // it always recomputes them.
    if (mesh.bounds.Empty())
        mesh.RecomputeBounds();
    _meshes.push_back({std::move(mesh), std::move(name), 1});
    // Taken after the push, so the first mesh gets id 1 and 0 stays free to mean none.
    return MeshId{static_cast<uint32_t>(_meshes.size())};
}

void RenderResources::UpdateMesh(MeshId id, MeshData mesh) {
    if (!id || id.value > _meshes.size())
        return;
    mesh.RecomputeBounds();
    auto& entry = _meshes[id.value - 1];
    entry.data = std::move(mesh);
    // The version marks this one mesh as changed, while the shared counter lets others notice a
    // change to any mesh with one comparison.
    ++entry.version;
    ++_meshUpdates;
}

const MeshData* RenderResources::GetMesh(MeshId id) const {
    return id && id.value <= _meshes.size() ? &_meshes[id.value - 1].data : nullptr;
}

const Bounds& RenderResources::MeshBounds(MeshId id) const {
    const MeshData* mesh = GetMesh(id);
    return mesh ? mesh->bounds : kNoBounds;
}

uint32_t RenderResources::MeshVersion(MeshId id) const {
    return id && id.value <= _meshes.size() ? _meshes[id.value - 1].version : 0;
}

MeshId RenderResources::FindMesh(const std::string& name) const {
    for (size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].name == name)
            return MeshId{static_cast<uint32_t>(i + 1)};
    // A baked model is kept under its name and a digest of its parts; its model name finds the first.
    const std::string model = name + "#";
    // Runs only after no exact name matched. The "#" ends the model name, so "Tree" finds
    // "Tree#12" but not "TreeTop#12".
    for (size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].name.rfind(model, 0) == 0)
            return MeshId{static_cast<uint32_t>(i + 1)};
    return {};
}

const std::string& RenderResources::MeshName(MeshId id) const {
    static const std::string none;
    return id.value >= 1 && id.value <= _meshes.size() ? _meshes[id.value - 1].name : none;
}

MaterialId RenderResources::AddMaterial(Material material) {
    _materials.push_back(std::move(material));
    return MaterialId{static_cast<uint32_t>(_materials.size())};
}

const Material* RenderResources::GetMaterial(MaterialId id) const {
    return id && id.value <= _materials.size() ? &_materials[id.value - 1] : nullptr;
}

// Hands out the stored material itself. Materials carry no version, so an edit leaves no count
// behind as mesh and texture updates do.
Material* RenderResources::EditMaterial(MaterialId id) {
    return id && id.value <= _materials.size() ? &_materials[id.value - 1] : nullptr;
}

// Names are not checked for uniqueness when added, so the earliest of several equal names wins.
MaterialId RenderResources::FindMaterial(const std::string& name) const {
    for (size_t i = 0; i < _materials.size(); ++i)
        if (_materials[i].name == name)
            return MaterialId{static_cast<uint32_t>(i + 1)};
    return {};
}

TextureId RenderResources::AddTexture(Image image, TextureOptions options) {
    _textures.push_back({std::move(image), options, 1});
    return TextureId{static_cast<uint32_t>(_textures.size())};
}

// Replaces only the pixels. The options given to AddTexture stay in force.
void RenderResources::UpdateTexture(TextureId id, Image image) {
    if (!id || id.value > _textures.size())
        return;
    auto& entry = _textures[id.value - 1];
    entry.image = std::move(image);
    ++entry.version;
}

const Image* RenderResources::GetTexture(TextureId id) const {
    return id && id.value <= _textures.size() ? &_textures[id.value - 1].image : nullptr;
}

const TextureOptions* RenderResources::GetTextureOptions(TextureId id) const {
    return id && id.value <= _textures.size() ? &_textures[id.value - 1].options : nullptr;
}

// Real entries start at version 1, so 0 marks an unknown id.
uint32_t RenderResources::TextureVersion(TextureId id) const {
    return id && id.value <= _textures.size() ? _textures[id.value - 1].version : 0;
}

} // namespace engine
