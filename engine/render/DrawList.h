// engine/render/DrawList: one frame's 3-D submissions — mesh, shared material, world matrix, colour —
// and their grouping into instanced batches after culling (the renderer's CPU half).
// Owns the submissions and the built batches; does not own meshes or GL. A field of tiles that
// shares one mesh and one material becomes one batch, whatever its size.
// Submit from any phase before rendering, Build once per frame (the Renderer does); main thread.
#pragma once

#include "engine/render/CameraView.h"
#include "engine/render/RenderResources.h"

#include <cstdint>
#include <vector>

namespace engine {

// Exactly what the GPU reads per instance: the world matrix's top three rows (every placement is
// affine) and an 8-bit colour. 52 bytes instead of 80: a frame of 10,000 tiles is memory-bound.
struct InstanceData {
    Vec4 rows[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Color8 color;

    static InstanceData From(const Mat4& world, Rgba color);
    Mat4 World() const;
    Rgba Color() const { return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f}; }
    Vec3 Position() const { return {rows[0].w, rows[1].w, rows[2].w}; }
};
static_assert(sizeof(InstanceData) == 52, "the instance layout is shared with the shaders");

struct DrawBatch {
    MeshId mesh;
    MaterialId material;
    uint32_t firstInstance = 0; // into DrawList::Instances()
    uint32_t instanceCount = 0;
};

struct DrawListStats {
    uint32_t submitted = 0;
    uint32_t visible = 0;
    uint32_t culled = 0;
    uint32_t shadowCasters = 0;
};

class DrawList {
public:
    // Drops this frame's submissions and batches; storage is kept for the next frame.
    void Clear();
    // `color` is the instance's colour: the renderer's override, or its material's base colour.
    void Submit(MeshId mesh, MaterialId material, const Mat4& world, Rgba color, bool castShadows = true);
    size_t SubmissionCount() const { return _submissions.size(); }

    // Culls against `view` (and, for shadow casters, `shadowVolume` when given) and groups what is
    // left into batches: opaque looks first, transparent ones after, each in first-submitted order.
    void Build(const RenderResources& resources, const Frustum& view, const ConvexVolume* shadowVolume);

    const std::vector<InstanceData>& Instances() const { return _instances; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    // Into Instances() too; a look whose casters are exactly its visible instances shares their range.
    const std::vector<DrawBatch>& ShadowBatches() const { return _shadowBatches; }
    // Index of the first transparent batch in Batches() (== size when there is none).
    size_t FirstTransparentBatch() const { return _firstTransparent; }
    const DrawListStats& Stats() const { return _stats; }

private:
    struct Key {
        MeshId mesh;
        MaterialId material;
    };
    struct Submission {
        InstanceData instance;
        uint32_t key;
        bool castShadows;
    };
    uint32_t KeyFor(MeshId mesh, MaterialId material);
    struct KeySphere {
        Vec3 center;
        float radius;
        bool valid, transparent, casts;
    };

    std::vector<Key> _keys;
    std::vector<Submission> _submissions;
    uint32_t _lastKey = UINT32_MAX;
    std::vector<uint8_t> _flags; // per submission: 1 visible, 2 casts into the shadow volume
    std::vector<uint32_t> _counts, _shadowCounts, _offsets, _shadowOffsets;
    std::vector<uint8_t> _mismatch; // per key: its shadow casters differ from its visible instances
    std::vector<KeySphere> _spheres;
    std::vector<uint32_t> _order;
    std::vector<InstanceData> _instances;
    std::vector<DrawBatch> _batches, _shadowBatches;
    size_t _firstTransparent = 0;
    DrawListStats _stats;
};

} // namespace engine
