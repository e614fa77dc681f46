/*
 * Moves collectables in two ways: the local slide is a tween sequence, while the chase and the two
 * arcs are coroutines stepped on the fixed update. The public Setup methods read what they need
 * from the settings, pack the collectable and callback into a Flight and start the coroutine
 * without waiting for it. Each step asks the Flight for a transform and skips its work once the
 * object is gone. The arcs also start a separate scale tween of the same length.
 */
#include "game/fields/CollectableHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "engine/tween/SceneTweens.h"
#include "game/fields/BezierHelper.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/RandomValueGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace furrow {

using engine::CancellationToken;
using engine::Curve;
using engine::Handle;
using engine::SceneObject;
using engine::Task;
using engine::Timing;
using engine::Vec3;

namespace {

// A cross product this short counts as having no direction, which keeps ArcControlPoint from
// dividing by a length near zero.
constexpr float kNoDirection = 0.00001f;

// The tracks of one stepped motion. Everything is held by value or weakly: the coroutine outlives the
// caller's frame and may outlive the collectable's object too.
struct Flight {
    // Weak, so a flight does not keep the object alive. It is the test for whether `collectable`,
    // a plain pointer, may still be used.
    Handle<SceneObject> object;
    ICollectable* collectable;
    ICollectable::Callback callback;

    engine::Transform* Moving() const { return object ? collectable->Transform() : nullptr; }
    // The callback is skipped when the object has gone, since there is no collectable left to hand
    // over.
    void Arrive() const {
        if (object && callback)
            callback(*collectable);
    }
};

// A collectable without a transform gets an empty handle, so its flight moves nothing and never
// calls back.
Flight MakeFlight(ICollectable& collectable, ICollectable::Callback callback) {
    engine::Transform* transform = collectable.Transform();
    return Flight{transform ? transform->Object().Weak() : Handle<SceneObject>(), &collectable,
                  std::move(callback)};
}

Task<> ChaseAsync(Flight flight, Handle<SceneObject> target, Vec3 finalScale, float collectTime, Curve curve,
                  CancellationToken token) {
    // Remembered outside the step so the chase still has a goal after the target is destroyed.
    Vec3 lastTarget = target ? target->GetTransform().Position() : Vec3(0.0f);
    // The step may capture by reference because the parameters and locals live in the coroutine's
    // frame, which lasts while Lerp is awaited.
    co_await AsyncExtensions::Lerp(
        [&](float value) {
            engine::Transform* moving = flight.Moving();
            if (!moving)
                return;
            if (target)
                lastTarget = target->GetTransform().Position();
            // Clamped because p is a share of the remaining gap: above 1 it would carry the
            // collectable past the target, below 0 away from it.
            const float p = std::clamp(value, 0.0f, 1.0f);
            const Vec3 current = moving->Position();
            // With a still target 10 units away, p = 0.5 leaves 5, another 0.5 leaves 2.5, and p =
            // 1 lands exactly. The path therefore depends on the number of steps as well as on the
            // curve.
            moving->SetPosition(current + p * (lastTarget - current));
            // The scale is blended from 1, not from the present scale: a final scale of 0.4 at p =
            // 0.5 gives 0.7.
            moving->SetLocalScale(Vec3(1.0f) + p * (finalScale - Vec3(1.0f)));
        },
        collectTime, &curve, token, Timing::FixedUpdate);
    flight.Arrive();
}

Task<> LocalArcAsync(Flight flight, Vec3 start, Vec3 control, Vec3 end, float duration, Curve curve,
                     CancellationToken token) {
    co_await AsyncExtensions::Lerp(
        [&](float value) {
            // The curve value is passed on unclamped, so a curve that goes past 1 overshoots the
            // end point.
            if (engine::Transform* moving = flight.Moving())
                moving->SetLocalPosition(BezierHelper::CalculateBezierPoint(value, start, control, end));
        },
        duration, &curve, token, Timing::FixedUpdate);
    flight.Arrive();
}

Task<> GlobalArcAsync(Flight flight, Handle<SceneObject> holder, Vec3 start, Vec3 control, Vec3 offset,
                      Vec3 lastHolder, float duration, Curve curve, CancellationToken token) {
    co_await AsyncExtensions::Lerp(
        [&](float value) {
            engine::Transform* moving = flight.Moving();
            if (!moving)
                return;
            if (holder)
                lastHolder = holder->GetTransform().Position();
            // Only the end follows the holder; start and control stay fixed in the world. With
            // offset (0, 1, 0) and a holder that has moved to (3, 0, 0), the arc ends at (3, 1,
            // 0).
            moving->SetPosition(
                BezierHelper::CalculateBezierPoint(value, start, control, lastHolder + offset));
        },
        duration, &curve, token, Timing::FixedUpdate);
    flight.Arrive();
}

// Uses the arc's duration and curve so that size and position keep pace. It is a tween of its own
// and is not given the flight's token.
void StartJumpScale(engine::TweenManager& tweens, engine::Transform& transform,
                    const CollectableMovementSettings& settings) {
    engine::Scale(tweens, transform, settings.JumpFinalScale(), settings.JumpDuration())
        ->SetEase(settings.JumpCurve());
}

} // namespace

std::shared_ptr<engine::Sequence>
CollectableHelper::SetupLocalMove(engine::TweenManager& tweens, ICollectable& collectable, Vec3 position,
                                  SequenceType type, const CollectableMovementSettings& movementSettings,
                                  ICollectable::Callback callback) {
    std::shared_ptr<engine::Sequence> sequence = tweens.CreateSequence();
    engine::Transform* transform = collectable.Transform();
    if (transform) {
        engine::LinkTo(*sequence, transform->Object());
        if (type == SequenceType::LocalMove) {
            sequence->Append(
                engine::MoveLocal(tweens, *transform, position, movementSettings.LocalMoveTime()));
            // Joined, not appended, so the scaling runs alongside the move.
            sequence->Join(engine::Scale(tweens, *transform, movementSettings.LocalCollectFinalScale(),
                                         movementSettings.LocalMoveTime()));
        }
    }
    sequence->SetEase(movementSettings.LocalMoveCurve());
    sequence->SetUpdate(engine::UpdateType::Fixed);
    // The link kills the sequence, callback and all, once the collectable's object is gone.
    sequence->OnComplete([c = &collectable, callback = std::move(callback)] {
        if (callback)
            callback(*c);
    });
    return sequence;
}

void CollectableHelper::SetupGlobalMove(ICollectable& collectable, engine::Transform& finalPoint,
                                        const CollectableMovementSettings& movementSettings,
                                        CancellationToken token, ICollectable::Callback callback) {
    // The settings values are copied into the coroutine's parameters, so the flight does not refer
    // to the settings object after this call.
    ChaseAsync(MakeFlight(collectable, std::move(callback)), finalPoint.Object().Weak(),
               movementSettings.FinalScale(), movementSettings.CollectTime(), movementSettings.CollectCurve(),
               std::move(token))
        .Forget();
}

void CollectableHelper::SetupBezierMove(engine::TweenManager& tweens, RandomValueGenerator& random,
                                        ICollectable& collectable, Vec3 position,
                                        const CollectableMovementSettings& resourceSettings,
                                        CancellationToken token, ICollectable::Callback callback) {
    engine::Transform* transform = collectable.Transform();
    if (!transform)
        return;
    // Local position, because `position` is in the parent's space and LocalArcAsync writes local
    // positions.
    const Vec3 start = transform->LocalPosition();
    const Vec3 control =
        ArcControlPoint(start, position, RandomOnUnitSphere(random), resourceSettings.JumpRandomCoef(),
                        resourceSettings.DropResourceHigh());
    StartJumpScale(tweens, *transform, resourceSettings);
    LocalArcAsync(MakeFlight(collectable, std::move(callback)), start, control, position,
                  resourceSettings.JumpDuration(), resourceSettings.JumpCurve(), std::move(token))
        .Forget();
}

void CollectableHelper::SetupGlobalBezierMove(engine::TweenManager& tweens, RandomValueGenerator& random,
                                              ICollectable& collectable, Vec3 position,
                                              engine::Transform& transform,
                                              const CollectableMovementSettings& resourceSettings,
                                              CancellationToken token, ICollectable::Callback callback) {
    engine::Transform* moving = collectable.Transform();
    if (!moving)
        return;
    const Vec3 start = moving->Position();
    const Vec3 holderNow = transform.Position();
    // The landing spot is kept as a world-axis offset from the holder, so it follows the holder's
    // movement but does not turn with it.
    const Vec3 offset = position - holderNow;
    const Vec3 control =
        ArcControlPoint(start, position, RandomOnUnitSphere(random), resourceSettings.JumpRandomCoef(),
                        resourceSettings.DropResourceHigh());
    StartJumpScale(tweens, *moving, resourceSettings);
    GlobalArcAsync(MakeFlight(collectable, std::move(callback)), transform.Object().Weak(), start, control,
                   offset, holderNow, resourceSettings.JumpDuration(), resourceSettings.JumpCurve(),
                   std::move(token))
        .Forget();
}

// For start (0, 0, 0), end (4, 0, 0), direction (0, 1, 0), coefficient 0.5 and height 2, the
// sideways unit vector is (0, 0, 1) and the control point is (2, 1, 0.5).
Vec3 CollectableHelper::ArcControlPoint(Vec3 start, Vec3 end, Vec3 randomDirection, float jumpRandomCoef,
                                        float dropResourceHigh) {
    const Vec3 d = end - start;
    Vec3 n = glm::cross(d, randomDirection);
    const float length = glm::length(n);
    n = length <= kNoDirection ? Vec3(0.0f) : n / length;
    // The y part of the sideways vector is dropped, so the random direction never alters the lift.
    // The curve itself rises only half as far as the control point.
    return start + 0.5f * d +
           Vec3(n.x * jumpRandomCoef, dropResourceHigh * jumpRandomCoef, n.z * jumpRandomCoef);
}

Vec3 CollectableHelper::RandomOnUnitSphere(RandomValueGenerator& random) {
    // Uniform on the sphere: a uniform height and a uniform angle around the vertical.
    const float z = random.GenerateRandom<float>(-1.0f, 1.0f);
    const float angle = random.GenerateRandom<float>(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Radius of the circle at height z: z = 0.6 gives 0.8. The max keeps a rounding error from
    // putting a negative number under the root.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 CollectableHelper::RandomInsideUnitSphere(RandomValueGenerator& random) {
    // Volume grows with the cube of the radius, so the cube root keeps the points evenly spread: a
    // draw of 0.125 gives radius 0.5, the ball that holds an eighth of the volume.
    const float radius = std::cbrt(random.GenerateRandom<float>(0.0f, 1.0f));
    return RandomOnUnitSphere(random) * radius;
}

} // namespace furrow
