#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Camera::Camera(const Camera& other)
    : Component(other), _world(other._world), _projection(other._projection),
      _fieldOfView(other._fieldOfView), _orthographicSize(other._orthographicSize), _near(other._near),
      _far(other._far), _depth(other._depth) {}

void Camera::Awake() {
    if (!_world)
        _world = RenderWorld::RefOf(RenderWorld::Of(Scenes()));
}

void Camera::OnEnable() {
    if (_world)
        _world->RegisterCamera(*this);
}

void Camera::OnDisable() {
    if (_world)
        _world->UnregisterCamera(*this);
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
