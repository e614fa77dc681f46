/*
 * Ties a camera component to its world's camera list and turns its settings into a CameraView on
 * request. The world reference has to be set before OnEnable, since enabling without one registers
 * nothing. From then on the render type decides membership: base cameras are listed while enabled,
 * overlays are reached through another camera's stack.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera::Camera(const Camera& other)
    : Component(other), _world(other._world), _projection(other._projection),
      _fieldOfView(other._fieldOfView), _orthographicSize(other._orthographicSize), _near(other._near),
      _far(other._far), _depth(other._depth), _renderType(other._renderType) {}

void Camera::Awake() {
    // An injected or copied world wins over the lookup.
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void Camera::OnEnable() {
    if (_world && _renderType == CameraRenderType::Base)
        _world->RegisterCamera(*this);
}

void Camera::OnDisable() {
    if (_world && _renderType == CameraRenderType::Base)
        _world->UnregisterCamera(*this);
}

void Camera::SetRenderType(CameraRenderType type) {
    if (type == _renderType)
        return;
    // OnDisable skips overlays, so a listed base camera has to leave the list here, before its
    // type changes.
    bool registered = _world && IsActiveAndEnabled();
    if (registered && _renderType == CameraRenderType::Base)
        _world->UnregisterCamera(*this);
    _renderType = type;
    if (registered && _renderType == CameraRenderType::Base)
        _world->RegisterCamera(*this);
}

void Camera::AddToStack(Camera& overlay) {
    if (&overlay == this)
        return;
    // Runs before the duplicate check, so adding a stacked camera again still turns it back into
    // an overlay.
    overlay.SetRenderType(CameraRenderType::Overlay);
    for (const Handle<Camera>& h : _stack)
        if (h.Get() == &overlay)
            return;
    _stack.push_back(WeakRef(&overlay));
}

void Camera::RemoveFromStack(const Camera& overlay) {
    // The removed camera keeps its Overlay type.
    std::erase_if(_stack, [&](const Handle<Camera>& h) { return h.Get() == &overlay; });
}

std::vector<Camera*> Camera::Stack() const {
    std::vector<Camera*> live;
    // Handles whose camera is gone are skipped but stay in _stack.
    for (const Handle<Camera>& h : _stack)
        if (Camera* c = h.Get())
            live.push_back(c);
    return live;
}

CameraView Camera::View() const {
    CameraView v;
    const Transform& t = Object().GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.projection = _projection;
    v.fieldOfView = _fieldOfView;
    v.orthographicSize = _orthographicSize;
    v.nearClip = _near;
    v.farClip = _far;
    v.viewportSize = _world ? _world->ViewportSize() : Vec2(540, 960);
    return v;
}

} // namespace engine
