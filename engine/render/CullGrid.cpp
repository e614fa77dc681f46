/*
 * Files each renderer under a grid cell by its world sphere and answers which slots a frame may
 * see. Add queues an entry as Pending, Settle places it in a cell and watches its parent chain,
 * and a reported transform change takes it out and queues it again. Lists are unordered and shrink
 * by moving the last element into the gap, so an entry's member index must be patched whenever its
 * element moves. Call Settle, then Gather, once a frame, with no transform changes between the
 * placing and the reading.
 */
#include "engine/render/CullGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {
// A parent's turning is allowed for by a sphere around it only while that sphere stays this small;
// past it (a whole farm turned once) the renderer keeps its own sphere and hears of the turns.
constexpr float kMaxAnchoredRadius = CullGrid::kCellSize * 0.5f;

// A sphere must grow by its worst axis, and abs keeps a mirrored axis from counting as small: (1,
// -3, 2) gives 3.
float CullMaxScale(Vec3 s) {
    return std::max(std::max(std::abs(s.x), std::abs(s.y)), std::abs(s.z));
}

// Height is ignored, so a cell is a column 8 units wide. floor, unlike a cast, keeps -3 and 3 in
// different cells.
int64_t CullCellKey(Vec3 center) {
    const auto x = static_cast<int64_t>(std::floor(center.x / CullGrid::kCellSize));
    const auto z = static_cast<int64_t>(std::floor(center.z / CullGrid::kCellSize));
    // The mask stops the sign bits of a negative z from flipping the x half. A centre at x 20, z
    // -3 has indices 2 and -1, giving 0x2ffffffff.
    return (x << 32) ^ (z & 0xffffffff);
}

// A negative radius means nothing to draw and must not stretch the box.
void CullEncapsulateSphere(Bounds& box, Vec3 center, float radius) {
    if (radius < 0)
        return;
    box.Encapsulate(center - Vec3(radius));
    box.Encapsulate(center + Vec3(radius));
}
bool CullBoxInside(const Frustum& frustum, const Bounds& box) {
    for (const Plane& plane : frustum.planes) {
        // The corner lying furthest against the plane's normal. If even that one is in front, the
        // whole box is, so one corner per plane is enough.
        const Vec3 nearest(plane.normal.x >= 0 ? box.min.x : box.max.x,
                           plane.normal.y >= 0 ? box.min.y : box.max.y,
                           plane.normal.z >= 0 ? box.min.z : box.max.z);
        if (plane.SignedDistance(nearest) < 0.0f)
            return false;
    }
    return true;
}
} // namespace

// Placed entries are the ones holding watches, and the transforms in their chains must still be
// alive here.
CullGrid::~CullGrid() {
    for (Entry& entry : _entries)
        if (entry.state == State::Placed)
            Watch(entry, false);
}

void CullGrid::Add(uint32_t slot, IRenderable& renderable) {
    Entry entry;
    entry.renderable = &renderable;
    entry.transform = renderable.CullTransform();
    _entries.push_back(entry);
    // Without a transform there is no position to cull by, so the entry keeps its default Always
    // state and Gather marks it every time.
    if (!entry.transform) {
        _entries[slot].member = static_cast<uint32_t>(_always.size());
        _always.push_back(slot);
        return;
    }
    if (_spareNodes.empty()) {
        _byTransform.emplace(entry.transform, slot);
    } else {
        // Reusing an extracted map node saves an allocation. Its key can be changed because it is
        // outside the map.
        ByTransform::node_type node = std::move(_spareNodes.back());
        _spareNodes.pop_back();
        node.key() = entry.transform;
        node.mapped() = slot;
        _byTransform.insert(std::move(node));
    }
    Dirty(slot, 0);
}

// Unplace comes first, while the cell or pending index is still valid. It leaves Always entries
// alone, so they are unlinked below.
void CullGrid::Remove(uint32_t slot) {
    Unplace(slot);
    Entry& entry = _entries[slot];
    if (entry.state == State::Always) {
        const uint32_t moved = _always.back();
        _always[entry.member] = moved;
        _entries[moved].member = entry.member;
        _always.pop_back();
    } else {
        // Several renderers may share one transform, so the record is picked by slot. It must go
        // before ReplaceSlot gives that number to another entry.
        auto [first, last] = _byTransform.equal_range(entry.transform);
        for (auto it = first; it != last; ++it)
            if (it->second == slot) {
                _spareNodes.push_back(_byTransform.extract(it));
                break;
            }
    }
    const auto lastSlot = static_cast<uint32_t>(_entries.size() - 1);
    if (slot != lastSlot)
        ReplaceSlot(lastSlot, slot);
    _entries.pop_back();
}

// Besides the entry itself, a slot number is stored in the list its state names and, unless
// Always, in _byTransform. Both must follow the move.
void CullGrid::ReplaceSlot(uint32_t from, uint32_t to) {
    Entry& entry = _entries[to] = _entries[from];
    switch (entry.state) {
    case State::Always:
        _always[entry.member] = to;
        break;
    case State::Pending:
        _pending[entry.member] = to;
        break;
    case State::Placed:
        _cells[entry.cell].members[entry.member].slot = to;
        break;
    case State::Loose:
        break;
    }
    if (entry.state != State::Always) {
        auto [first, last] = _byTransform.equal_range(entry.transform);
        for (auto it = first; it != last; ++it)
            if (it->second == from)
                it->second = to;
    }
}

void CullGrid::Refresh(uint32_t slot) {
    // A Pending entry gets a new sphere at the next Settle anyway, and an Always entry has none.
    // The anchor learned so far is kept.
    if (slot < _entries.size() && _entries[slot].state == State::Placed) {
        const uint8_t anchor = _entries[slot].anchor;
        Unplace(slot);
        Dirty(slot, anchor);
    }
}

void CullGrid::RefreshAll() {
    for (uint32_t slot = 0; slot < _entries.size(); ++slot)
        Refresh(slot);
}

// Adding and removing must walk the same chain with the same anchor, or the watches do not
// balance. With anchor 1, the renderer's transform and its parent report moves but not pure turns,
// and the grandparent and above report both.
void CullGrid::Watch(Entry& entry, bool add) {
    int depth = 0;
    for (Transform* t = entry.transform; t; t = t->Parent(), ++depth) {
        const bool turns = depth > entry.anchor;
        if (add)
            t->AddWatch(*this, turns);
        else
            t->RemoveWatch(turns);
    }
}

// The entry must be in no list: either new, or just released by Unplace.
void CullGrid::Dirty(uint32_t slot, uint8_t anchor) {
    Entry& entry = _entries[slot];
    entry.anchor = anchor;
    entry.state = State::Pending;
    entry.member = static_cast<uint32_t>(_pending.size());
    _pending.push_back(slot);
}

void CullGrid::Unplace(uint32_t slot) {
    Entry& entry = _entries[slot];
    if (entry.state == State::Pending) {
        const uint32_t moved = _pending.back();
        _pending[entry.member] = moved;
        _entries[moved].member = entry.member;
        _pending.pop_back();
        entry.state = State::Loose;
        return;
    }
    if (entry.state != State::Placed)
        return;
    // Done before a caller changes the anchor, which decides the kind of watch being removed.
    Watch(entry, false);
    Cell& cell = _cells[entry.cell];
    const Member moved = cell.members.back();
    cell.members[entry.member] = moved;
    // If the entry was itself the last member, this rewrites its own index, which does no harm.
    _entries[moved.slot].member = entry.member;
    cell.members.pop_back();
    cell.stale = true;
    entry.state = State::Loose;
}

void CullGrid::MakeSphere(Entry& entry) {
    const Bounds local = entry.renderable->CullBounds();
    // Around the renderer's own origin, so its own turning stays inside.
    const float own = local.Empty() ? -1.0f : glm::length(local.Center()) + glm::length(local.Extents());
    // Climbs to the anchor, adding each offset and scaling what is below it. An own radius of 1
    // under scale 2 at local position (3, 0, 4) becomes 5 + 2 * 1 = 7. The scales from the anchor
    // up then bring it to world size.
    auto around = [&](int anchor, Transform*& at) {
        float r = own;
        at = entry.transform;
        for (int k = 0; k < anchor && at->Parent(); ++k) {
            r = glm::length(at->LocalPosition()) + CullMaxScale(at->LocalScale()) * r;
            at = at->Parent();
        }
        float scale = 1;
        for (Transform* p = at; p; p = p->Parent())
            scale *= CullMaxScale(p->LocalScale());
        return r * scale;
    };
    Transform* at = nullptr;
    float radius = own < 0 ? -1.0f : around(entry.anchor, at);
    // Falling back to anchor 0 makes the parents' turns matter again, and the Watch call in Place
    // then asks for them.
    if (entry.anchor > 0 && (own < 0 || radius > kMaxAnchoredRadius)) {
        entry.anchor = 0;
        radius = own < 0 ? -1.0f : around(0, at);
    }
    // Nothing to draw leaves no anchor, yet the entry still needs a centre to be given a cell.
    if (!at)
        at = entry.transform;
    entry.center = at->Position();
    // A hair larger, so rounding never drops what the draw list would keep.
    entry.radius = radius < 0 ? -1.0f : radius * 1.001f + 1e-4f;
}

constexpr std::size_t kCullCellSlack = 16;

void CullGrid::Place(uint32_t slot) {
    Entry& entry = _entries[slot];
    // Must precede Watch, as it may reset the anchor.
    MakeSphere(entry);
    const int64_t key = CullCellKey(entry.center);
    // Cells are never erased, so an index into _cells stays valid even when the vector grows.
    auto [it, added] = _cellOf.try_emplace(key, static_cast<uint32_t>(_cells.size()));
    if (added)
        _cells.push_back({key, {}, false, {}});
    Cell& cell = _cells[it->second];
    // Moving renderers pass through cells: a cell keeps room beyond its settled members for them.
    if (cell.members.size() == cell.members.capacity())
        cell.members.reserve(cell.members.size() * 2 + kCullCellSlack);
    entry.state = State::Placed;
    entry.cell = it->second;
    entry.member = static_cast<uint32_t>(cell.members.size());
    cell.members.push_back({slot, entry.center, entry.radius});
    CullEncapsulateSphere(cell.box, entry.center, entry.radius);
    Watch(entry, true);
    ++_stats.refreshed;
}

void CullGrid::OnTransformChanged(Transform& transform, bool turnOnly) {
    DirtyTree(transform.Object(), 0, turnOnly);
}

void CullGrid::DirtyTree(const SceneObject& object, uint8_t depth, bool turnOnly) {
    const Transform& t = object.GetTransform();
    // Unplace and Dirty leave this map alone, so the iterators survive the loop.
    auto [first, last] = _byTransform.equal_range(&t);
    for (auto it = first; it != last; ++it) {
        const uint32_t slot = it->second;
        Entry& entry = _entries[slot];
        // depth counts the steps from this renderer up to the changed transform. At anchor 1, a
        // turn at depth 1 is already covered, while one at depth 2 requeues it with anchor 2.
        if (entry.state != State::Placed || (turnOnly && depth <= entry.anchor))
            continue;
        const uint8_t anchor = entry.anchor;
        Unplace(slot);
        // A turn moved it: from now on its sphere allows for that transform's turning.
        Dirty(slot, turnOnly ? depth : anchor);
    }
    // The depth is one byte, so stop before it wraps to 0.
    if (depth == UINT8_MAX)
        return;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        // Watch covers the chain up to the root, so a child with no watches has no placed renderer
        // at or below it.
        if (child.GetTransform().WatchCount())
            DirtyTree(child, static_cast<uint8_t>(depth + 1), turnOnly);
    }
}

Bounds CullGrid::Settle(const Frustum& view) {
    _stats = {};
    // Placing may hear of nothing (no transform changes during a frame's collection).
    for (size_t i = 0; i < _pending.size(); ++i)
        Place(_pending[i]);
    _pending.clear();
    _settled = true;
    Bounds seen;
    for (Cell& cell : _cells) {
        if (cell.members.empty())
            continue;
        // Leaving a cell only marks it. The box is rebuilt once here, however many members left.
        if (cell.stale) {
            cell.box = {};
            for (const Member& m : cell.members)
                CullEncapsulateSphere(cell.box, m.center, m.radius);
            cell.stale = false;
        }
        if (view.Intersects(cell.box)) {
            seen.Encapsulate(cell.box.min);
            seen.Encapsulate(cell.box.max);
        }
    }
    return seen;
}

void CullGrid::Gather(const Frustum& view, const ConvexVolume* casters, std::vector<uint32_t>& visible) {
    // Settle can be skipped when its box is not needed; Gather then runs it.
    if (!_settled)
        Settle(view);
    _settled = false;
    auto seen = [&](Vec3 center, float radius) {
        return radius >= 0 && (view.IntersectsSphere(center, radius) ||
                               (casters && casters->IntersectsSphere(center, radius)));
    };
    // Marked in a bitmap and read back in slot order (registration order, as every renderer was
    // submitted before, so batches and blending keep theirs): a word per 64 renderers, no sort.
    _marks.assign((_entries.size() + 63) / 64, 0);
    // Slot 70 is bit 6 of word 1.
    auto mark = [&](uint32_t slot) { _marks[slot >> 6] |= uint64_t(1) << (slot & 63); };
    for (uint32_t slot : _always)
        mark(slot);
    for (Cell& cell : _cells) {
        if (cell.members.empty())
            continue;
        ++_stats.cells;
        if (!view.Intersects(cell.box) && !(casters && casters->Intersects(cell.box)))
            continue;
        ++_stats.seenCells;
        if (CullBoxInside(view, cell.box)) { // the whole cell is in view: no member needs a test
            for (const Member& m : cell.members)
                if (m.radius >= 0)
                    mark(m.slot);
            continue;
        }
        _stats.tested += static_cast<uint32_t>(cell.members.size());
        for (const Member& m : cell.members)
            if (seen(m.center, m.radius))
                mark(m.slot);
    }
    visible.clear();
    // Clearing the lowest set bit each time yields rising slots: bits 2 and 4 of word 1 give 66,
    // then 68.
    for (size_t w = 0; w < _marks.size(); ++w)
        for (uint64_t bits = _marks[w]; bits; bits &= bits - 1)
            visible.push_back(static_cast<uint32_t>(w * 64 + std::countr_zero(bits)));
    _stats.gathered = static_cast<uint32_t>(visible.size());
}

} // namespace engine
