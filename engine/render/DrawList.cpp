/*
 * Gathers submissions, each tagged with the index of its mesh and material pair, and turns them
 * into batches with a counting sort. Build tests each submission's sphere and counts per key,
 * turns the counts into ranges of one instance array, then copies the instances into place. Clear
 * starts the next frame and must run before its first Submit, since key indices restart there.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

InstanceData InstanceData::From(const Mat4& m, Rgba c) {
    InstanceData d;
    // Matrices are indexed column first, so this transposes. A translation of (5, 6, 7) ends up in
    // the w of the three rows.
    d.rows[0] = {m[0][0], m[1][0], m[2][0], m[3][0]};
    d.rows[1] = {m[0][1], m[1][1], m[2][1], m[3][1]};
    d.rows[2] = {m[0][2], m[1][2], m[2][2], m[3][2]};
    d.color = Color8::From(c);
    return d;
}

Mat4 InstanceData::World() const {
    // Starting from identity supplies the bottom row that From drops.
    Mat4 m(1.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m[c][r] = rows[r][c];
    return m;
}

void DrawList::Clear() {
    _submissions.clear();
    _keys.clear();
    // An index beyond any key, so the shortcut in KeyFor fails until a key exists.
    _lastKey = UINT32_MAX;
    _instances.clear();
    _batches.clear();
    _shadowBatches.clear();
    _firstTransparent = 0;
    _stats = {};
}

uint32_t DrawList::KeyFor(MeshId mesh, MaterialId material) {
    // Fields are submitted tile after tile, so the previous key is almost always the answer.
    if (_lastKey < _keys.size() && _keys[_lastKey].mesh == mesh && _keys[_lastKey].material == material)
        return _lastKey;
    // Indices are handed out in first-submitted order, which Build relies on for batch order.
    for (uint32_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i].mesh == mesh && _keys[i].material == material)
            return _lastKey = i;
    }
    _keys.push_back({mesh, material});
    return _lastKey = static_cast<uint32_t>(_keys.size() - 1);
}

void DrawList::Submit(MeshId mesh, MaterialId material, const Mat4& world, Rgba color, bool castShadows) {
    // Dropped here, such a submission appears in no count, not even as culled.
    if (!mesh || !material)
        return;
    _submissions.push_back({InstanceData::From(world, color), KeyFor(mesh, material), castShadows});
}

void DrawList::Build(const RenderResources& resources, const Frustum& view,
                     const ConvexVolume* shadowVolume) {
    const size_t keyCount = _keys.size();
    std::vector<KeySphere>& spheres = _spheres; // kept across frames: a frame allocates nothing
    spheres.resize(keyCount);
    for (size_t k = 0; k < keyCount; ++k) {
        const Bounds& b = resources.MeshBounds(_keys[k].mesh);
        const Material* m = resources.GetMaterial(_keys[k].material);
        // An empty mesh or missing material makes the key invalid, so its submissions get no flags
        // and count as culled. Transparent looks never cast.
        spheres[k] = {b.Center(), glm::length(b.Extents()), !b.Empty() && m != nullptr, m && m->transparent,
                      m && m->castShadows && !m->transparent};
    }

    _counts.assign(keyCount, 0);
    _shadowCounts.assign(keyCount, 0);
    _mismatch.assign(keyCount, 0);
    _flags.resize(_submissions.size());
    _stats = {};
    _stats.submitted = static_cast<uint32_t>(_submissions.size());
    for (size_t i = 0; i < _submissions.size(); ++i) {
        const Submission& s = _submissions[i];
        const KeySphere& sphere = spheres[s.key];
        uint8_t flags = 0;
        if (sphere.valid) {
            const Vec4* r = s.instance.rows;
            const Vec4 c(sphere.center, 1.0f);
            Vec3 center(glm::dot(r[0], c), glm::dot(r[1], c), glm::dot(r[2], c));
            Vec3 x(r[0].x, r[1].x, r[2].x), y(r[0].y, r[1].y, r[2].y), z(r[0].z, r[1].z, r[2].z);
            // The columns' lengths are the axis scales. Comparing squares leaves one root to take:
            // scales 1, 2 and 3 give 9, so the radius grows by 3.
            float scale2 = std::max(std::max(glm::dot(x, x), glm::dot(y, y)), glm::dot(z, z));
            float radius = sphere.radius * std::sqrt(scale2);
            if (view.IntersectsSphere(center, radius))
                flags |= 1;
            if (shadowVolume && s.castShadows && sphere.casts &&
                shadowVolume->IntersectsSphere(center, radius))
                flags |= 2;
        }
        _flags[i] = flags;
        _counts[s.key] += flags & 1;
        _shadowCounts[s.key] += (flags >> 1) & 1;
        // Flags 0 and 3 keep the two sets equal; a single 1 or 2 splits them for the whole key.
        _mismatch[s.key] |= flags == 1 || flags == 2; // seen but not casting, or casting unseen
    }

    // Batch order: opaque keys, then transparent keys, each in first-submitted order.
    std::vector<uint32_t>& order = _order;
    order.clear();
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t k = 0; k < keyCount; ++k)
            if (spheres[k].transparent == (pass == 1))
                order.push_back(k);

    // Example: A has 2 visible and 1 caster, B has 1 visible and none casting. A starts at 0 and B
    // at 2, A's separate shadow range starts at 3, and 4 instances are stored.
    _offsets.assign(keyCount, 0);
    _shadowOffsets.assign(keyCount, 0);
    _batches.clear();
    _shadowBatches.clear();
    _firstTransparent = 0;
    uint32_t next = 0;
    for (uint32_t k : order) {
        if (!_counts[k])
            continue;
        // Set before the push, so it points just past this batch; after two opaque batches it is
        // 2.
        if (!spheres[k].transparent)
            _firstTransparent = _batches.size() + 1;
        _offsets[k] = next;
        _batches.push_back({_keys[k].mesh, _keys[k].material, next, _counts[k]});
        next += _counts[k];
    }
    for (uint32_t k : order) {
        if (!_shadowCounts[k])
            continue;
        if (!_mismatch[k]) { // the same instances in the same order: draw the shadow from the main range
            // _offsets still holds range starts here. The copy loop below advances them, so this
            // must come first.
            _shadowBatches.push_back({_keys[k].mesh, _keys[k].material, _offsets[k], _counts[k]});
            continue;
        }
        _shadowOffsets[k] = next;
        _shadowBatches.push_back({_keys[k].mesh, _keys[k].material, next, _shadowCounts[k]});
        next += _shadowCounts[k];
    }
    _instances.resize(next);
    // The offsets now serve as write cursors, keeping submission order within a batch. An instance
    // that is both seen and casting is written twice when its key is mismatched.
    for (size_t i = 0; i < _submissions.size(); ++i) {
        const Submission& s = _submissions[i];
        if (_flags[i] & 1)
            _instances[_offsets[s.key]++] = s.instance;
        if ((_flags[i] & 2) && _mismatch[s.key])
            _instances[_shadowOffsets[s.key]++] = s.instance;
    }
    for (uint32_t k = 0; k < keyCount; ++k) {
        _stats.visible += _counts[k];
        _stats.shadowCasters += _shadowCounts[k];
    }
    _stats.culled = _stats.submitted - _stats.visible;
}

} // namespace engine
