/*
 * Keeps a list of points and, while enabled, stays registered with a render world, to which it
 * adds a view-dependent ribbon on submission.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

// A world that is already set is kept.
void LineRenderer::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void LineRenderer::OnEnable() {
    if (_world)
        _world->Register(*this);
}

void LineRenderer::OnDisable() {
    if (_world)
        _world->Unregister(*this);
}

void LineRenderer::SetPosition(size_t index, Vec3 point) {
    // Any gap before `index` is filled with the same point.
    if (index >= _points.size())
        _points.resize(index + 1, point);
    _points[index] = point;
}

const std::vector<Vec3>& LineRenderer::WorldPoints() const {
    if (_worldSpace)
        return _points;
    Mat4 m = Object().GetTransform().LocalToWorld();
    // The buffer is reused, so the next call overwrites what an earlier reference showed.
    _worldPoints.clear();
    for (Vec3 p : _points)
        _worldPoints.push_back(Vec3(m * Vec4(p, 1.0f)));
    return _worldPoints;
}

MeshData LineRenderer::BuildRibbon(Vec3 viewPosition) const {
    MeshData mesh;
    AppendLine(mesh, WorldPoints(), _style, viewPosition);
    return mesh;
}

// Appends to the context's line mesh without a mesh of its own.
void LineRenderer::SubmitTo(SubmitContext& context) {
    AppendLine(context.lines, WorldPoints(), _style, context.camera.position);
}

} // namespace engine
