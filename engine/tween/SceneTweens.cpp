/*
 * Builds tweens that read and write one property of a Transform and end with the object that owns
 * it. Each shortcut pairs a getter with its setter through Read and Write, has the TweenManager
 * create the tween, and passes it through Bind, which attaches the lifetime and the target before
 * the caller receives it. The shortcuts differ only in the property, the kind of tween and its
 * parameters. No state is kept here.
 */
#include "engine/tween/SceneTweens.h"

namespace engine {

namespace {

// Getter and setter of one transform property. They hold a bare pointer (small enough for
// std::function to keep inline, so a frame costs no pointer chase through the heap): Bind links the
// tween to the object's lifetime first, and a tween only reads or writes right after that check.
template <class V, V (Transform::*Get)() const>
Getter<V> Read(Transform& transform) {
    // The member function is a template argument, so the lambda captures just one pointer. The
    // accessor has to match the signature exactly: const, and returning V by value.
    return [t = &transform] { return (t->*Get)(); };
}

template <class V, void (Transform::*Set)(V)>
Setter<V> Write(Transform& transform) {
    // The tween hands over a const reference while the transform's setter takes V by value, so the
    // lambda bridges the two signatures.
    return [t = &transform](const V& value) { (t->*Set)(value); };
}

// Every shortcut that creates a tween must go through here, since the functions from Read and
// Write have no lifetime check of their own. The lifetime comes from the owning object, while the
// target is the transform, the address a caller has at hand for a later Kill. Returning the same
// pointer keeps the concrete tween type for further setup.
template <class T>
std::shared_ptr<T> Bind(std::shared_ptr<T> tween, Transform& transform) {
    LinkTo(*tween, transform.Object());
    tween->SetTarget(&transform);
    return tween;
}

} // namespace

void LinkTo(Tween& tween, SceneObject& object) {
    tween.LinkLifetime(object.Weak().LifeToken());
}

// The WeakRef is a temporary used only to reach the token. The token tells whether the component
// is alive, without the tween owning it.
void LinkTo(Tween& tween, Component& component) {
    tween.LinkLifetime(WeakRef(&component).LifeToken());
}

// The getter and setter must name the same space. Reading a world position and writing it as a
// local one would make a child of a displaced parent jump at the first step.
std::shared_ptr<ValueTween<Vec3>> Move(TweenManager& tweens, Transform& transform, Vec3 world,
                                       float duration) {
    return Bind(tweens.To<Vec3>(Read<Vec3, &Transform::Position>(transform),
                                Write<Vec3, &Transform::SetPosition>(transform), world, duration),
                transform);
}

// The goal is relative to the parent, so the object still travels along when the parent moves
// during the tween.
std::shared_ptr<ValueTween<Vec3>> MoveLocal(TweenManager& tweens, Transform& transform, Vec3 local,
                                            float duration) {
    return Bind(tweens.To<Vec3>(Read<Vec3, &Transform::LocalPosition>(transform),
                                Write<Vec3, &Transform::SetLocalPosition>(transform), local, duration),
                transform);
}

std::shared_ptr<ValueTween<Quat>> Rotate(TweenManager& tweens, Transform& transform, Quat world,
                                         float duration) {
    return Bind(tweens.To<Quat>(Read<Quat, &Transform::Rotation>(transform),
                                Write<Quat, &Transform::SetRotation>(transform), world, duration),
                transform);
}

std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Quat local,
                                              float duration) {
    return Bind(tweens.To<Quat>(Read<Quat, &Transform::LocalRotation>(transform),
                                Write<Quat, &Transform::SetLocalRotation>(transform), local, duration),
                transform);
}

// The angles become a quaternion first, which keeps the final orientation but not the number of
// turns: 360 degrees about one axis ends where 0 does, and 270 is reached as 90 the other way. Use
// RotateLocalBy when the turns matter.
std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                              float duration) {
    return RotateLocal(tweens, transform, EulerDegrees(eulerDegrees), duration);
}

// Passes the angles on as degrees instead of converting them to a quaternion here, so 720 degrees
// about an axis is not reduced to no turn at all.
std::shared_ptr<RotateByTween> RotateLocalBy(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                             float duration) {
    return Bind(tweens.RotateBy(Read<Quat, &Transform::LocalRotation>(transform),
                                Write<Quat, &Transform::SetLocalRotation>(transform), eulerDegrees, duration),
                transform);
}

std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, Vec3 scale,
                                        float duration) {
    return Bind(tweens.To<Vec3>(Read<Vec3, &Transform::LocalScale>(transform),
                                Write<Vec3, &Transform::SetLocalScale>(transform), scale, duration),
                transform);
}

// Spreads one factor over the three axes and reuses the Vec3 overload, so linking and tagging stay
// in one place.
std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, float uniform,
                                        float duration) {
    return Scale(tweens, transform, Vec3(uniform), duration);
}

// Writes the same local position as MoveLocal and ShakePosition, so running these together on one
// transform makes them compete for one value.
std::shared_ptr<PunchTween<Vec3>> PunchPosition(TweenManager& tweens, Transform& transform, Vec3 punch,
                                                float duration, int vibrato, float elasticity) {
    return Bind(tweens.Punch<Vec3>(Read<Vec3, &Transform::LocalPosition>(transform),
                                   Write<Vec3, &Transform::SetLocalPosition>(transform), punch, duration,
                                   vibrato, elasticity),
                transform);
}

// The animated value is a Quat, but the strength is given as degrees per axis, hence the Vec3
// argument beside Punch<Quat>.
std::shared_ptr<PunchTween<Quat>> PunchRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato, float elasticity) {
    return Bind(tweens.Punch<Quat>(Read<Quat, &Transform::LocalRotation>(transform),
                                   Write<Quat, &Transform::SetLocalRotation>(transform), degrees, duration,
                                   vibrato, elasticity),
                transform);
}

std::shared_ptr<PunchTween<Vec3>> PunchScale(TweenManager& tweens, Transform& transform, Vec3 punch,
                                             float duration, int vibrato, float elasticity) {
    return Bind(tweens.Punch<Vec3>(Read<Vec3, &Transform::LocalScale>(transform),
                                   Write<Vec3, &Transform::SetLocalScale>(transform), punch, duration,
                                   vibrato, elasticity),
                transform);
}

std::shared_ptr<ShakeTween<Vec3>> ShakePosition(TweenManager& tweens, Transform& transform, Vec3 strength,
                                                float duration, int vibrato, float randomness, bool fadeOut) {
    return Bind(tweens.Shake<Vec3>(Read<Vec3, &Transform::LocalPosition>(transform),
                                   Write<Vec3, &Transform::SetLocalPosition>(transform), strength, duration,
                                   vibrato, randomness, fadeOut),
                transform);
}

std::shared_ptr<ShakeTween<Quat>> ShakeRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato, float randomness, bool fadeOut) {
    return Bind(tweens.Shake<Quat>(Read<Quat, &Transform::LocalRotation>(transform),
                                   Write<Quat, &Transform::SetLocalRotation>(transform), degrees, duration,
                                   vibrato, randomness, fadeOut),
                transform);
}

std::shared_ptr<ShakeTween<Vec3>> ShakeScale(TweenManager& tweens, Transform& transform, Vec3 strength,
                                             float duration, int vibrato, float randomness, bool fadeOut) {
    return Bind(tweens.Shake<Vec3>(Read<Vec3, &Transform::LocalScale>(transform),
                                   Write<Vec3, &Transform::SetLocalScale>(transform), strength, duration,
                                   vibrato, randomness, fadeOut),
                transform);
}

} // namespace engine
