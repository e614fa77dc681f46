// The motions a collectable makes when it changes hands: a tweened slide to a local point, a chasing
// flight onto a transform that may move, and arc jumps along a quadratic Bezier curve, one in local
// space and one in world space landing on a moving holder. Each ends by calling the callback with the
// collectable, unless its token is cancelled first (then silently, without the callback).
// Main loop only: the stepped motions and the slide advance on the physics step, the arcs' scale tweens
// on the frame update. A motion whose collectable object is destroyed stops at its next step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/CollectableMovementSettings.h"
#include "game/fields/ICollectable.h"
#include "game/frame/SequenceType.h"

#include <memory>

namespace furrow {

class RandomValueGenerator;

struct CollectableHelper {
    // For LocalMove: moves the local position to `position` (in the current parent's space; callers
    // re-parent first) while scaling to LocalCollectFinalScale, over LocalMoveTime, the whole eased by
    // LocalMoveCurve. Any other kind gives an empty sequence that completes at once. Started at once and
    // updated on the physics step; returned so the caller can hold or kill it.
    static std::shared_ptr<engine::Sequence>
    SetupLocalMove(engine::TweenManager& tweens, ICollectable& collectable, engine::Vec3 position,
                   SequenceType type, const CollectableMovementSettings& movementSettings,
                   ICollectable::Callback callback);

    // Homes in on `finalPoint` over CollectTime: each step covers a share (the CollectCurve value) of
    // what is left, so it lands exactly on the target even while the target moves. Should the target be
    // destroyed, the flight ends where it was last seen.
    static void SetupGlobalMove(ICollectable& collectable, engine::Transform& finalPoint,
                                const CollectableMovementSettings& movementSettings,
                                engine::CancellationToken token, ICollectable::Callback callback);

    // An arc from the current local position to `position` in the same space, bulging sideways at random
    // by JumpRandomCoef and rising by DropResourceHigh × JumpRandomCoef at its control point.
    static void SetupBezierMove(engine::TweenManager& tweens, RandomValueGenerator& random,
                                ICollectable& collectable, engine::Vec3 position,
                                const CollectableMovementSettings& resourceSettings,
                                engine::CancellationToken token, ICollectable::Callback callback);

    // A world-space arc onto `position`, which is taken relative to `transform`: if the holder moves
    // during the jump, the collectable still lands on the same spot of it.
    static void SetupGlobalBezierMove(engine::TweenManager& tweens, RandomValueGenerator& random,
                                      ICollectable& collectable, engine::Vec3 position,
                                      engine::Transform& transform,
                                      const CollectableMovementSettings& resourceSettings,
                                      engine::CancellationToken token, ICollectable::Callback callback);

    // Uniform draws from the game's random source.
    static engine::Vec3 RandomOnUnitSphere(RandomValueGenerator& random);
    static engine::Vec3 RandomInsideUnitSphere(RandomValueGenerator& random);

    // The control point of an arc from `start` to `end`: half-way, pushed sideways along the normalised
    // cross product of the chord with `randomDirection` (none for a chord without direction) and raised.
    static engine::Vec3 ArcControlPoint(engine::Vec3 start, engine::Vec3 end, engine::Vec3 randomDirection,
                                        float jumpRandomCoef, float dropResourceHigh);
};

} // namespace furrow
