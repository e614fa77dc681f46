// engine/render/CullGrid: which registered renderers a frame may see, without visiting the rest. Each
// renderer that names a transform keeps a world sphere in a cell of a flat grid (by the sphere's
// centre); a frame tests the cells' boxes and only the members of seen cells. Spheres are worked out
// again only for renderers whose chain was told of a change (Transform watches), so still objects cost
// nothing. A sphere is centred on an anchor in the chain (the renderer's own transform at first) and
// is large enough for any rotation of the transforms from the renderer up to the anchor: a renderer
// once moved by a parent's turning is anchored there from then on, so swaying crops tell nobody.
// Owned by a RenderWorld, slot for slot with its renderers. Main thread; no GL.
#pragma once

#include "engine/core/Transform.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class IRenderable;
class SceneObject;

struct CullStats {
    uint32_t cells = 0;     // cells holding renderers
    uint32_t seenCells = 0; // cells whose box the frame saw
    uint32_t refreshed = 0; // spheres worked out this frame
    uint32_t tested = 0;    // renderers whose own sphere was tested
    uint32_t gathered = 0;  // slots handed out (always-submitted ones included)
};

class CullGrid final : public ITransformWatcher {
public:
    static constexpr float kCellSize = 8.0f;

    CullGrid() = default;
    ~CullGrid();
    CullGrid(const CullGrid&) = delete;
    CullGrid& operator=(const CullGrid&) = delete;

    // Slot `slot` is the next one (== the count so far).
    void Add(uint32_t slot, IRenderable& renderable);
    // Drops `slot`; the last slot takes its number (as the world's swap-remove does).
    void Remove(uint32_t slot);
    // The renderer's geometry changed (another mesh): its sphere is worked out again.
    void Refresh(uint32_t slot);
    void RefreshAll();

    // Places what moved since the last frame; returns the box around every cell `view` meets (all
    // that may be drawn in view, so where a shadow may land). Gather after it.
    Bounds Settle(const Frustum& view);
    // The slots that `view` (or, for shadows, `casters`) may see, in slot order.
    void Gather(const Frustum& view, const ConvexVolume* casters, std::vector<uint32_t>& visible);
    const CullStats& Stats() const { return _stats; }

    void OnTransformChanged(Transform& transform, bool turnOnly) override;

private:
    enum class State : uint8_t { Always, Loose, Pending, Placed };
    struct Entry {
        IRenderable* renderable = nullptr;
        Transform* transform = nullptr;
        Vec3 center{0};
        float radius = -1; // negative: nothing to draw
        uint32_t cell = 0;
        uint32_t member = 0; // index in its cell's members, or in _pending
        uint8_t anchor = 0;  // steps from the renderer's transform up to the sphere's centre
        State state = State::Always;
    };
    struct Member { // the sphere kept beside the slot, so a cell's test reads one array
        uint32_t slot;
        Vec3 center;
        float radius;
    };
    struct Cell {
        int64_t key = 0;
        Bounds box;
        bool stale = false; // a member left: the box may shrink
        std::vector<Member> members;
    };

    void Watch(Entry& entry, bool add);
    void Unplace(uint32_t slot); // out of its cell (or the pending list), its chain unwatched
    void Place(uint32_t slot);
    void MakeSphere(Entry& entry);
    void Dirty(uint32_t slot, uint8_t anchor);
    void DirtyTree(const SceneObject& object, uint8_t depth, bool turnOnly);
    void ReplaceSlot(uint32_t from, uint32_t to);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _pending;
    std::vector<uint32_t> _always;
    std::vector<uint64_t> _marks; // per slot: gathered this frame
    std::vector<Cell> _cells;
    std::unordered_map<int64_t, uint32_t> _cellOf;
    using ByTransform = std::unordered_multimap<const Transform*, uint32_t>;
    ByTransform _byTransform;
    std::vector<ByTransform::node_type> _spareNodes; // pooled objects join and leave every frame
    CullStats _stats;
    bool _settled = false; // Settle ran since the last Gather
};

} // namespace engine
