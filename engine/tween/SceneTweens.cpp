#include "engine/tween/SceneTweens.h"

namespace engine {

namespace {

// Getter and setter of one transform property through the object's weak handle: the link kills the
// tween first, and these checks keep a replaced link from ever reaching a freed object.
template <class V>
Getter<V> Read(Handle<SceneObject> handle, V (Transform::*get)() const, V fallback) {
    return [handle, get, fallback] {
        SceneObject* o = handle.Get();
        return o ? (o->GetTransform().*get)() : fallback;
    };
}

template <class V>
Setter<V> Write(Handle<SceneObject> handle, void (Transform::*set)(V)) {
    return [handle, set](const V& value) {
        if (SceneObject* o = handle.Get())
            (o->GetTransform().*set)(value);
    };
}

template <class T>
std::shared_ptr<T> Bind(std::shared_ptr<T> tween, Transform& transform) {
    tween->SetTarget(&transform);
    LinkTo(*tween, transform.Object());
    return tween;
}

const Vec3 kZero(0.0f);
const Vec3 kOne(1.0f);

} // namespace

void LinkTo(Tween& tween, SceneObject& object) {
    tween.SetLink([handle = object.Weak()] { return handle.Get() != nullptr; });
}

void LinkTo(Tween& tween, Component& component) {
    tween.SetLink([handle = WeakRef(&component)] { return handle.Get() != nullptr; });
}

std::shared_ptr<ValueTween<Vec3>> Move(TweenManager& tweens, Transform& transform, Vec3 world,
                                       float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.To<Vec3>(Read(h, &Transform::Position, kZero), Write(h, &Transform::SetPosition),
                                world, duration),
                transform);
}

std::shared_ptr<ValueTween<Vec3>> MoveLocal(TweenManager& tweens, Transform& transform, Vec3 local,
                                            float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.To<Vec3>(Read(h, &Transform::LocalPosition, kZero),
                                Write(h, &Transform::SetLocalPosition), local, duration),
                transform);
}

std::shared_ptr<ValueTween<Quat>> Rotate(TweenManager& tweens, Transform& transform, Quat world,
                                         float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.To<Quat>(Read(h, &Transform::Rotation, kIdentityRotation),
                                Write(h, &Transform::SetRotation), world, duration),
                transform);
}

std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Quat local,
                                              float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.To<Quat>(Read(h, &Transform::LocalRotation, kIdentityRotation),
                                Write(h, &Transform::SetLocalRotation), local, duration),
                transform);
}

std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                              float duration) {
    return RotateLocal(tweens, transform, EulerDegrees(eulerDegrees), duration);
}

std::shared_ptr<RotateByTween> RotateLocalBy(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                             float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.RotateBy(Read(h, &Transform::LocalRotation, kIdentityRotation),
                                Write(h, &Transform::SetLocalRotation), eulerDegrees, duration),
                transform);
}

std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, Vec3 scale,
                                        float duration) {
    auto h = transform.Object().Weak();
    return Bind(tweens.To<Vec3>(Read(h, &Transform::LocalScale, kOne), Write(h, &Transform::SetLocalScale),
                                scale, duration),
                transform);
}

std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, float uniform,
                                        float duration) {
    return Scale(tweens, transform, Vec3(uniform), duration);
}

std::shared_ptr<PunchTween<Vec3>> PunchPosition(TweenManager& tweens, Transform& transform, Vec3 punch,
                                                float duration, int vibrato, float elasticity) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Punch<Vec3>(Read(h, &Transform::LocalPosition, kZero),
                                   Write(h, &Transform::SetLocalPosition), punch, duration, vibrato,
                                   elasticity),
                transform);
}

std::shared_ptr<PunchTween<Quat>> PunchRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato, float elasticity) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Punch<Quat>(Read(h, &Transform::LocalRotation, kIdentityRotation),
                                   Write(h, &Transform::SetLocalRotation), degrees, duration, vibrato,
                                   elasticity),
                transform);
}

std::shared_ptr<PunchTween<Vec3>> PunchScale(TweenManager& tweens, Transform& transform, Vec3 punch,
                                             float duration, int vibrato, float elasticity) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Punch<Vec3>(Read(h, &Transform::LocalScale, kOne), Write(h, &Transform::SetLocalScale),
                                   punch, duration, vibrato, elasticity),
                transform);
}

std::shared_ptr<ShakeTween<Vec3>> ShakePosition(TweenManager& tweens, Transform& transform, Vec3 strength,
                                                float duration, int vibrato, float randomness, bool fadeOut) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Shake<Vec3>(Read(h, &Transform::LocalPosition, kZero),
                                   Write(h, &Transform::SetLocalPosition), strength, duration, vibrato,
                                   randomness, fadeOut),
                transform);
}

std::shared_ptr<ShakeTween<Quat>> ShakeRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato, float randomness, bool fadeOut) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Shake<Quat>(Read(h, &Transform::LocalRotation, kIdentityRotation),
                                   Write(h, &Transform::SetLocalRotation), degrees, duration, vibrato,
                                   randomness, fadeOut),
                transform);
}

std::shared_ptr<ShakeTween<Vec3>> ShakeScale(TweenManager& tweens, Transform& transform, Vec3 strength,
                                             float duration, int vibrato, float randomness, bool fadeOut) {
    auto h = transform.Object().Weak();
    return Bind(tweens.Shake<Vec3>(Read(h, &Transform::LocalScale, kOne), Write(h, &Transform::SetLocalScale),
                                   strength, duration, vibrato, randomness, fadeOut),
                transform);
}

} // namespace engine
