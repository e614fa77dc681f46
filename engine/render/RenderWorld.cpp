#include "engine/render/RenderWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {
// Worlds by the scene manager they serve: a lookup per context, so two test worlds never meet.
std::unordered_map<const SceneManager*, RenderWorld*>& Attached() {
    static std::unordered_map<const SceneManager*, RenderWorld*> worlds;
    return worlds;
}
} // namespace

RenderWorld::RenderWorld(RenderResources& resources, SceneManager* scenes)
    : _resources(resources), _scenes(scenes), _self(std::make_shared<RenderWorld*>(this)) {
    if (_scenes)
        Attached()[_scenes] = this;
}

RenderWorld::~RenderWorld() {
    if (_scenes) {
        auto it = Attached().find(_scenes);
        if (it != Attached().end() && it->second == this)
            Attached().erase(it);
    }
    // Components that outlive the world must not call back into it.
    *_self = nullptr;
    for (IRenderable* r : _renderables)
        r->_slot = SIZE_MAX;
}

RenderWorld* RenderWorld::Of(const SceneManager& scenes) {
    auto it = Attached().find(&scenes);
    return it == Attached().end() ? nullptr : it->second;
}

void RenderWorld::Register(IRenderable& r) {
    if (r._slot != SIZE_MAX)
        return;
    r._slot = _renderables.size();
    _renderables.push_back(&r);
    _cull.push_back({r.CullTransform()});
    Join(static_cast<uint32_t>(r._slot));
}

void RenderWorld::RefreshBounds(IRenderable& r) {
    if (r._slot >= _renderables.size() || _renderables[r._slot] != &r)
        return;
    CullEntry& entry = _cull[r._slot];
    entry.version = UINT64_MAX;
    if (entry.group != UINT32_MAX)
        _groups[entry.group].seen = UINT64_MAX;
}

void RenderWorld::Unregister(IRenderable& r) {
    if (r._slot >= _renderables.size() || _renderables[r._slot] != &r)
        return;
    const uint32_t slot = static_cast<uint32_t>(r._slot);
    const uint32_t group = _cull[slot].group;
    Leave(slot);
    if (group != UINT32_MAX && _groups[group].members.empty())
        RemoveGroup(group);
    // Swap-remove: unloading a field of thousands of tiles stays linear.
    const uint32_t lastSlot = static_cast<uint32_t>(_renderables.size() - 1);
    if (slot != lastSlot) {
        IRenderable* last = _renderables[lastSlot];
        _renderables[slot] = last;
        _cull[slot] = _cull[lastSlot];
        last->_slot = slot;
        const CullEntry& moved = _cull[slot];
        (moved.group == UINT32_MAX ? _unculled : _groups[moved.group].members)[moved.member] = slot;
    }
    _renderables.pop_back();
    _cull.pop_back();
    r._slot = SIZE_MAX;
}

namespace {
const Transform* RootOf(const Transform* t) {
    while (const Transform* parent = t->Parent())
        t = parent;
    return t;
}
} // namespace

void RenderWorld::Join(uint32_t slot) {
    CullEntry& entry = _cull[slot];
    if (!entry.transform) {
        entry.group = UINT32_MAX;
        entry.member = static_cast<uint32_t>(_unculled.size());
        _unculled.push_back(slot);
        return;
    }
    const Transform* root = RootOf(entry.transform);
    auto [it, added] = _groupOf.try_emplace(root, static_cast<uint32_t>(_groups.size()));
    if (added) {
        CullGroup group;
        group.root = root;
        group.rootObject = const_cast<SceneObject&>(root->Object()).Weak();
        group.seenMoves = root->SubtreeMoveVersion();
        _groups.push_back(std::move(group));
    }
    CullGroup& group = _groups[it->second];
    entry.group = it->second;
    entry.member = static_cast<uint32_t>(group.members.size());
    group.members.push_back(slot);
    group.seen = UINT64_MAX;
}

void RenderWorld::Leave(uint32_t slot) {
    const CullEntry& entry = _cull[slot];
    std::vector<uint32_t>& members = entry.group == UINT32_MAX ? _unculled : _groups[entry.group].members;
    const uint32_t moved = members.back();
    members[entry.member] = moved;
    _cull[moved].member = entry.member;
    members.pop_back();
}

void RenderWorld::RemoveGroup(uint32_t index) {
    auto it = _groupOf.find(_groups[index].root);
    if (it != _groupOf.end() && it->second == index)
        _groupOf.erase(it);
    const uint32_t last = static_cast<uint32_t>(_groups.size() - 1);
    if (index != last) {
        _groups[index] = std::move(_groups[last]);
        if (_groups[index].root)
            _groupOf[_groups[index].root] = index;
        for (uint32_t slot : _groups[index].members)
            _cull[slot].group = index;
    }
    _groups.pop_back();
}

void RenderWorld::ReRootGroups() {
    // Something under these roots was reparented (or a root got a parent): members follow their new
    // roots. Groups made here start with their moves seen, so the loop passes them by.
    for (uint32_t g = 0; g < _groups.size(); ++g) {
        const bool rootAlive = _groups[g].root && static_cast<bool>(_groups[g].rootObject);
        if (rootAlive) {
            const uint64_t moves = _groups[g].root->SubtreeMoveVersion();
            if (moves == _groups[g].seenMoves)
                continue;
            _groups[g].seenMoves = moves;
        } else {
            _groupOf.erase(_groups[g].root); // its address may come back as another object's
            _groups[g].root = nullptr;
        }
        for (size_t k = 0; k < _groups[g].members.size();) {
            const uint32_t slot = _groups[g].members[k];
            if (rootAlive && RootOf(_cull[slot].transform) == _groups[g].root) {
                ++k;
                continue;
            }
            Leave(slot); // puts the group's last member at k
            Join(slot);
        }
    }
    for (uint32_t g = static_cast<uint32_t>(_groups.size()); g-- > 0;)
        if (_groups[g].members.empty())
            RemoveGroup(g);
}

void RenderWorld::RegisterCamera(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
        _cameras.push_back(&camera);
}

void RenderWorld::UnregisterCamera(Camera& camera) {
    std::erase(_cameras, &camera);
}

void RenderWorld::RegisterLight(DirectionalLight& light) {
    if (std::find(_lights.begin(), _lights.end(), &light) == _lights.end())
        _lights.push_back(&light);
}

void RenderWorld::UnregisterLight(DirectionalLight& light) {
    std::erase(_lights, &light);
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : _cameras)
        if (!best || c->Depth() < best->Depth())
            best = c;
    return best;
}

MeshId RenderWorld::ParticleMesh() {
    if (!_particleMesh)
        _particleMesh = _resources.AddMesh(MakeSphere(0.5f, 0), "engine.particle");
    return _particleMesh;
}

MaterialId RenderWorld::ParticleMaterial() {
    if (!_particleMaterial) {
        Material m;
        m.name = "engine.particle";
        m.shading = Shading::Unlit;
        m.castShadows = false;
        m.receiveShadows = false;
        m.transparent = true;
        _particleMaterial = _resources.AddMaterial(m);
    }
    return _particleMaterial;
}

bool RenderWorld::Collect(RenderFrame& frame) {
    _draws.Clear();
    _lines.vertices.clear();
    _lines.indices.clear();
    _lines.bounds = Bounds();
    frame.draws = &_draws;
    frame.lines = &_lines;
    frame.world.clear();
    frame.shadows = _settings.shadows;
    frame.environment = _settings.environment;
    Camera* camera = MainCamera();
    if (!camera)
        return false;
    frame.camera = camera->View();
    if (DirectionalLight* sun = Sun()) {
        frame.light = sun->Params();
        if (!sun->CastsShadows())
            frame.shadows.quality = ShadowQuality::Disable;
    }
    _canvasCount = 0;
    SubmitContext context{_draws, _lines, frame.camera, _resources, *this};
    // The draw list would cull these anyway; deciding here, from spheres kept while nothing moves,
    // spares the farm's unseen thousands their matrices, colours and submissions.
    const Frustum view = frame.camera.GetFrustum();
    const ShadowPlan plan = PlanShadows(frame.camera, frame.light, frame.shadows);
    const Frustum* casters = plan.enabled ? &plan.casterVolume : nullptr;
    _collectStats = {};
    if (_resources.MeshUpdates() != _meshUpdatesSeen) { // a mesh was reshaped: any sphere may be wrong
        _meshUpdatesSeen = _resources.MeshUpdates();
        for (CullEntry& entry : _cull)
            entry.version = UINT64_MAX;
        for (CullGroup& group : _groups)
            group.seen = UINT64_MAX;
    }
    ReRootGroups();
    auto seen = [&](Vec3 center, float radius) {
        return radius >= 0 && (view.IntersectsSphere(center, radius) ||
                               (casters && casters->IntersectsSphere(center, radius)));
    };
    _visible.assign(_unculled.begin(), _unculled.end());
    for (CullGroup& group : _groups) {
        _collectStats.considered += static_cast<uint32_t>(group.members.size());
        const uint64_t version = group.root->SubtreeVersion();
        if (version == group.seen) { // nothing under the root changed: the kept spheres hold
            if (!seen(group.center, group.radius)) {
                _collectStats.culled += static_cast<uint32_t>(group.members.size());
                continue;
            }
            for (uint32_t slot : group.members) {
                const CullEntry& entry = _cull[slot];
                if (seen(entry.center, entry.radius))
                    _visible.push_back(slot);
                else
                    ++_collectStats.culled;
            }
            continue;
        }
        group.seen = version;
        Bounds around;
        for (uint32_t slot : group.members) {
            CullEntry& entry = _cull[slot];
            const uint64_t moved = entry.transform->HierarchyVersion();
            if (moved != entry.version) {
                ++_collectStats.refreshed;
                entry.version = moved;
                if (!_renderables[slot]->WorldSphere(moved, entry.center, entry.radius))
                    entry.radius = -1;
            }
            if (entry.radius < 0)
                continue;
            around.Encapsulate(entry.center - Vec3(entry.radius));
            around.Encapsulate(entry.center + Vec3(entry.radius));
            if (seen(entry.center, entry.radius))
                _visible.push_back(slot);
            else
                ++_collectStats.culled;
        }
        group.center = around.Center();
        group.radius = around.Empty() ? -1.0f : glm::length(around.Extents());
    }
    // Registration order, as every renderer was submitted before: batches and blending keep theirs.
    // Groups are mostly made in registration order, so the list is often sorted already; when most
    // of the farm is in view, marking slots beats sorting them.
    if (!std::is_sorted(_visible.begin(), _visible.end())) {
        if (_visible.size() * 8 < _renderables.size()) {
            std::sort(_visible.begin(), _visible.end());
        } else {
            _marks.assign(_renderables.size(), 0);
            for (uint32_t slot : _visible)
                _marks[slot] = 1;
            _visible.clear();
            for (uint32_t slot = 0; slot < _marks.size(); ++slot)
                if (_marks[slot])
                    _visible.push_back(slot);
        }
    }
    for (uint32_t slot : _visible) {
        context.transformVersion = _cull[slot].transform ? _cull[slot].version : UINT64_MAX;
        _renderables[slot]->SubmitTo(context);
    }

    // Blended flat things draw back to front, so nearer ones cover farther ones.
    std::vector<std::pair<float, size_t>> order;
    const Vec3 eye = frame.camera.position;
    for (size_t i = 0; i < _canvasCount; ++i)
        order.push_back({glm::length(Vec3(_canvases[i].canvasToWorld[3]) - eye), i});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    frame.world.clear();
    const Mat4 viewProjection = frame.camera.ViewProjection();
    for (const auto& [distance, i] : order)
        frame.world.push_back({_canvases[i].batch.get(), viewProjection * _canvases[i].canvasToWorld});
    return true;
}

Batch2D& RenderWorld::AddWorldCanvas(const Mat4& canvasToWorld) {
    if (_canvasCount == _canvases.size())
        _canvases.emplace_back();
    WorldCanvas& canvas = _canvases[_canvasCount++];
    canvas.batch->Clear();
    canvas.canvasToWorld = canvasToWorld;
    return *canvas.batch;
}

} // namespace engine
