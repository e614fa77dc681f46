// engine/core/Transform: a scene object's position, rotation and scale, local to its parent,
// with world-space views derived on demand (nothing cached, so nothing goes stale).
// `HierarchyVersion` changes whenever this transform or any ancestor changes; systems that mirror
// transforms (physics, rendering) compare it instead of rereading every matrix. A system that keeps
// world bounds of many still objects watches their chains instead (AddWatch), and is told of the few
// that change, so a still object costs it nothing per frame.
// Main thread only; any phase.
#pragma once

#include "engine/base/Math.h"

#include <cstdint>

namespace engine {

class SceneObject;
class Transform;

// Told when a watched transform changes (`turnOnly`: its rotation alone), or, from
// SceneObject::SetParent, just before it moves to another parent while its old chain still stands.
// Must not change transforms itself.
class ITransformWatcher {
public:
    virtual void OnTransformChanged(Transform& transform, bool turnOnly) = 0;

protected:
    ~ITransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}

    SceneObject& Object() const { return *_owner; }
    Transform* Parent() const;

    // ---- local
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    Vec3 LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    // ---- world
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat rotation);

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    Vec3 InverseTransformDirection(Vec3 world) const;

    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    // Turns so that forward points at `target` (world).
    void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

    uint64_t HierarchyVersion() const;

    // ---- watches: counted; while any is held, changes to position, scale and parent are told to
    // `watcher`, rotations only while a `turns` watch is held (a bound that already allows for any
    // rotation here need not hear of them: swaying crops tell nobody). One watcher per transform.
    void AddWatch(ITransformWatcher& watcher, bool turns);
    void RemoveWatch(bool turns);
    uint32_t WatchCount() const { return _watches; }

private:
    friend class SceneObject;
    void Touch(bool turnOnly = false);
    void TellWatcher() {
        if (_watches)
            _watcher->OnTransformChanged(*this, false);
    }

    SceneObject* _owner;
    Vec3 _localPosition{0.0f};
    Quat _localRotation = kIdentityRotation;
    Vec3 _localScale{1.0f};
    uint64_t _version = 0;
    ITransformWatcher* _watcher = nullptr;
    uint32_t _watches = 0;
    uint32_t _turnWatches = 0;
};

} // namespace engine
