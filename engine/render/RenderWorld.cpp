#include "engine/render/RenderWorld.h"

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
    _grid.Add(static_cast<uint32_t>(r._slot), r);
}

void RenderWorld::RefreshBounds(IRenderable& r) {
    if (r._slot < _renderables.size() && _renderables[r._slot] == &r)
        _grid.Refresh(static_cast<uint32_t>(r._slot));
}

void RenderWorld::Unregister(IRenderable& r) {
    if (r._slot >= _renderables.size() || _renderables[r._slot] != &r)
        return;
    // Swap-remove: unloading a field of thousands of tiles stays linear.
    _grid.Remove(static_cast<uint32_t>(r._slot));
    IRenderable* last = _renderables.back();
    _renderables[r._slot] = last;
    last->_slot = r._slot;
    _renderables.pop_back();
    r._slot = SIZE_MAX;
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
    frame.shadowReceivers.reset();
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
    // The draw list would cull them anyway; the grid spares the unseen thousands their matrices,
    // colours and submissions (what is drawn is unchanged).
    if (_resources.MeshUpdates() != _meshUpdatesSeen) { // a mesh was reshaped: any sphere may be wrong
        _meshUpdatesSeen = _resources.MeshUpdates();
        _grid.RefreshAll();
    }
    const Frustum view = frame.camera.GetFrustum();
    // Only the renderers the grid places take shadows (particles, lines and sprites do not), so
    // shadows land inside the box around the cells in view.
    frame.shadowReceivers = _grid.Settle(view);
    ShadowPlan plan = PlanShadows(frame.camera, frame.light, frame.shadows);
    if (plan.enabled)
        plan.casterVolume = FitCastersToReceivers(plan, frame.camera, *frame.shadowReceivers);
    _grid.Gather(view, plan.enabled ? &plan.casterVolume : nullptr, _visible);
    // The renderers live all over the heap: fetch a few ahead of the one being submitted.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < _visible.size(); ++i) {
        if (i + kAhead < _visible.size())
            __builtin_prefetch(_renderables[_visible[i + kAhead]]);
        _renderables[_visible[i]]->SubmitTo(context);
    }

    // Blended flat things draw back to front, so nearer ones cover farther ones.
    std::vector<std::pair<float, size_t>>& order = _canvasOrder;
    order.clear();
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
