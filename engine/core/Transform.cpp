/*
 * Stores a local pose and derives world values by walking the parent chain on each call. World
 * setters convert into the parent's space and go through the local setters, which end in Touch.
 * Touch takes a fresh stamp from one shared counter and then tells the watcher, so polling
 * HierarchyVersion and being notified rest on the same step.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = _owner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quat q) {
    _localRotation = glm::normalize(q);
    Touch(true);
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    Touch();
}

// Scale applies first, then rotation, then translation: unrotated, with scale 2 and position
// (1,0,0), the point (1,0,0) lands at (3,0,0).
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Mat4 Transform::LocalToWorld() const {
    Mat4 m = LocalMatrix();
    for (Transform* p = Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

Quat Transform::Rotation() const {
    Quat q = _localRotation;
    for (Transform* p = Parent(); p; p = p->Parent())
        q = p->_localRotation * q;
    return q;
}

// Multiplies scales axis by axis and ignores rotations, so under a rotated, unevenly scaled parent
// it only approximates the true scale.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = Parent(); p; p = p->Parent())
        s *= p->_localScale;
    return s;
}

void Transform::SetPosition(Vec3 world) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::TransformDirection(Vec3 local) const {
    return Rotation() * local;
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - Position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) > 1e-12f)
        SetRotation(LookRotation(dir, up));
}

namespace {
uint64_t g_lastStamp = 0; // main thread only
} // namespace

void Transform::Touch(bool turnOnly) {
    // Stamped before the call, so a watcher reading the version already gets the new one.
    _version = ++g_lastStamp;
    if (_watches && (!turnOnly || _turnWatches))
        _watcher->OnTransformChanged(*this, turnOnly);
}

void Transform::AddWatch(ITransformWatcher& watcher, bool turns) {
    _watcher = &watcher;
    ++_watches;
    _turnWatches += turns ? 1 : 0;
}

// `turns` must match the AddWatch being undone, or the turn count drifts from the watches held.
// The zero checks keep the unsigned counts from wrapping.
void Transform::RemoveWatch(bool turns) {
    if (_watches)
        --_watches;
    if (turns && _turnWatches)
        --_turnWatches;
    if (!_watches)
        _watcher = nullptr;
}

uint64_t Transform::HierarchyVersion() const {
    // Every change takes a stamp newer than all before it, so the newest stamp along the chain
    // changes whenever any link (or the chain itself, on reparenting) changes.
    uint64_t newest = _version;
    for (Transform* p = Parent(); p; p = p->Parent())
        newest = std::max(newest, p->_version);
    return newest;
}

} // namespace engine
