/*
 * Gives a pooled crop its two motions: a slide to a spot under a new parent, run by the tween
 * manager, and a ride along a path, run as a task under a cancellation token. Construct has to
 * come before a slide, while a ride needs only the object's transform.
 */
#include "game/fields/RecycledHarvest.h"

#include "engine/core/SceneObject.h"
#include "game/fields/CollectableHelper.h"
#include "game/fields/HarvestSettings.h"
#include "game/support/AsyncExtensions.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void RecycledHarvest::Describe(engine::ContentFields<RecycledHarvest>& fields) {
    fields.Inherit<PooledBehaviour>();
    fields.Field("_harvestType", &RecycledHarvest::_harvestType);
}

void RecycledHarvest::Construct(HarvestSettings& harvestSettings, engine::TweenManager& tweens) {
    _harvestSettings = &harvestSettings;
    _tweens = &tweens;
}

void RecycledHarvest::Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                              Callback callback) {
    // Without Construct, or for another sequence type, this leaves before touching the parent, and
    // the callback is not called.
    if (type != SequenceType::LocalMove || !_harvestSettings || !_tweens)
        return;
    Object().SetParent(parent ? &parent->Object() : nullptr, true);
    CollectableHelper::SetupLocalMove(*_tweens, *this, position, SequenceType::LocalMove,
                                      _harvestSettings->MovementSettings, std::move(callback));
}

void RecycledHarvest::Move(const std::vector<engine::Vec3>& path,
                           const PathMovementSettings& pathMovementSettings, std::function<void()> callback) {
    // The single token stands for the ride in progress. Refreshing it first stops the old ride, so
    // two tasks never steer one transform.
    engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
    AsyncExtensions::MoveByPath(GetTransform(), path, pathMovementSettings.MovementSpeed,
                                pathMovementSettings.RotationSpeed, token, engine::Timing::FixedUpdate, false,
                                std::move(callback))
        .Forget();
}

// Cancelling comes before the base teardown, while the token and transform are still there.
void RecycledHarvest::OnDestroy() {
    // The ride moves this object's transform; it must not outlive it.
    AsyncTokenUtil::CancelToken(_token);
    PooledCollectable::OnDestroy();
}

} // namespace furrow
