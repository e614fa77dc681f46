// engine/tween/SceneTweens: tweens bound to scene objects — transform shortcuts (move, rotate, scale,
// punch, shake) and setter tweens of any component — each killed once its object or component is gone.
// Owns nothing beyond the tweens it makes: they hold weak handles, never the targets.
// Tagged with the transform (or component) as target, so TweenManager::Kill(&transform) stops them.
// Main thread only; any phase.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

#include <functional>

namespace engine {

// Kills `tween` (or the sequence holding it) the first time it would run after its target is gone.
void LinkTo(Tween& tween, SceneObject& object);
void LinkTo(Tween& tween, Component& component);

// ---- position
std::shared_ptr<ValueTween<Vec3>> Move(TweenManager& tweens, Transform& transform, Vec3 world,
                                       float duration);
std::shared_ptr<ValueTween<Vec3>> MoveLocal(TweenManager& tweens, Transform& transform, Vec3 local,
                                            float duration);

// ---- rotation (absolute ones take the shortest way; RotateLocalBy turns any amount about the own axes)
std::shared_ptr<ValueTween<Quat>> Rotate(TweenManager& tweens, Transform& transform, Quat world,
                                         float duration);
std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Quat local,
                                              float duration);
std::shared_ptr<ValueTween<Quat>> RotateLocal(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                              float duration);
std::shared_ptr<RotateByTween> RotateLocalBy(TweenManager& tweens, Transform& transform, Vec3 eulerDegrees,
                                             float duration);

// ---- scale (local)
std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, Vec3 scale,
                                        float duration);
std::shared_ptr<ValueTween<Vec3>> Scale(TweenManager& tweens, Transform& transform, float uniform,
                                        float duration);

// ---- punch and shake, around the local value the tween first finds
std::shared_ptr<PunchTween<Vec3>> PunchPosition(TweenManager& tweens, Transform& transform, Vec3 punch,
                                                float duration, int vibrato = 10, float elasticity = 1);
std::shared_ptr<PunchTween<Quat>> PunchRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato = 10, float elasticity = 1);
std::shared_ptr<PunchTween<Vec3>> PunchScale(TweenManager& tweens, Transform& transform, Vec3 punch,
                                             float duration, int vibrato = 10, float elasticity = 1);
std::shared_ptr<ShakeTween<Vec3>> ShakePosition(TweenManager& tweens, Transform& transform, Vec3 strength,
                                                float duration, int vibrato = 10, float randomness = 90,
                                                bool fadeOut = true);
std::shared_ptr<ShakeTween<Quat>> ShakeRotation(TweenManager& tweens, Transform& transform, Vec3 degrees,
                                                float duration, int vibrato = 10, float randomness = 90,
                                                bool fadeOut = true);
std::shared_ptr<ShakeTween<Vec3>> ShakeScale(TweenManager& tweens, Transform& transform, Vec3 strength,
                                             float duration, int vibrato = 10, float randomness = 90,
                                             bool fadeOut = true);

// A value of a component through its getter and setter (member pointers or callables taking the
// component): opacity of an image or a group, a fill amount, a colour. Example:
//   ComponentTo<float>(tweens, image, &Image::FillAmount, &Image::SetFillAmount, 1.0f, 0.5f);
template <TweenValue V, class C, class Get, class Set>
requires std::is_base_of_v<Component, C> std::shared_ptr<ValueTween<V>>
ComponentTo(TweenManager& tweens, C& component, Get get, Set set, V end, float duration) {
    // The bare pointer is safe: the tween checks the component's lifetime before every read or write.
    C* c = &component;
    auto tween = tweens.To<V>([c, get]() -> V { return static_cast<V>(std::invoke(get, *c)); },
                              [c, set](const V& value) { std::invoke(set, *c, value); }, end, duration);
    LinkTo(*tween, component);
    tween->SetTarget(&component);
    return tween;
}

} // namespace engine
