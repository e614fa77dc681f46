// engine/render/RenderResources: the CPU registry of meshes, materials and textures, behind ids.
// Owns the data and a version per entry; the Renderer uploads (and re-uploads on a new version) lazily,
// so everything here works headless and bounds are known without a GPU.
// Main thread; register at load time or in any phase, not while the Renderer draws.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Ids are 1-based; 0 (the default) names nothing.
template <class Tag>
struct ResourceId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ResourceId, ResourceId) = default;
};
using MeshId = ResourceId<struct MeshTag>;
using MaterialId = ResourceId<struct MaterialTag>;
using TextureId = ResourceId<struct TextureTag>;

enum class Shading : uint8_t {
    Lit,  // sun, sky ambient and shadows
    Unlit // flat colour (particles, markers, UI in the world)
};

// One shared material per look; instances vary only by their colour.
struct Material {
    std::string name;
    Rgba baseColor; // the instance colour when a renderer sets no override
    Shading shading = Shading::Lit;
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false; // alpha-blended after the opaque pass, no depth writes
};

struct TextureOptions {
    bool linearFilter = true;
    bool mipmaps = true;
    bool repeat = false;
};

class RenderResources {
public:
    RenderResources();

    MeshId AddMesh(MeshData mesh, std::string name = {});
    // Replaces the data; the GPU copy is refreshed on the next draw.
    void UpdateMesh(MeshId id, MeshData mesh);
    const MeshData* GetMesh(MeshId id) const;
    const Bounds& MeshBounds(MeshId id) const; // empty bounds for an unknown id
    uint32_t MeshVersion(MeshId id) const;
    // How many times any mesh was replaced (UpdateMesh): bounds kept elsewhere compare it.
    uint64_t MeshUpdates() const { return _meshUpdates; }
    // By the exact name it was added under, else the first model baked under that model name.
    MeshId FindMesh(const std::string& name) const;
    // The name a mesh was added under; empty for an unknown id.
    const std::string& MeshName(MeshId id) const;
    size_t MeshCount() const { return _meshes.size(); }

    MaterialId AddMaterial(Material material);
    const Material* GetMaterial(MaterialId id) const;
    // Edits apply to every user of the look from the next frame.
    Material* EditMaterial(MaterialId id);
    MaterialId FindMaterial(const std::string& name) const;

    TextureId AddTexture(Image image, TextureOptions options = {});
    void UpdateTexture(TextureId id, Image image);
    const Image* GetTexture(TextureId id) const;
    const TextureOptions* GetTextureOptions(TextureId id) const;
    uint32_t TextureVersion(TextureId id) const;

    // A 1×1 white texture: what an untextured quad samples.
    TextureId WhiteTexture() const { return _white; }

private:
    struct MeshEntry {
        MeshData data;
        std::string name;
        uint32_t version = 1;
    };
    struct TextureEntry {
        Image image;
        TextureOptions options;
        uint32_t version = 1;
    };
    std::vector<MeshEntry> _meshes;
    uint64_t _meshUpdates = 0;
    std::vector<Material> _materials;
    std::vector<TextureEntry> _textures;
    TextureId _white;
};

} // namespace engine
