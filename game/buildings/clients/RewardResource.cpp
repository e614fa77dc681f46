/*
 * Moves a pooled reward and pays it out. Collect picks the motion by sequence type: the local jump
 * only moves the object, while the global move claims the reward first and frees the object on
 * arrival. Both motions run under _token, which is cancelled on return to the pool and on
 * destruction.
 */
#include "game/buildings/clients/RewardResource.h"

#include "engine/core/SceneObject.h"
#include "game/fields/CollectableHelper.h"
#include "game/support/AsyncTokenUtil.h"

namespace furrow {

void RewardResource::Construct(IUser& user, RewardResourceSettings& rewardResourceSettings,
                               engine::TweenManager& tweens, RandomValueGenerator& random) {
    _user = &user;
    _rewardResourceSettings = &rewardResourceSettings;
    _tweens = &tweens;
    _random = &random;
}

void RewardResource::Collect(engine::Transform* parent, engine::Vec3 position, SequenceType type,
                             Callback callback) {
    // Leaves before the re-parenting, so the object stays where it is and the callback is not
    // called.
    if (type == SequenceType::GlobalJump)
        return;
    Object().SetParent(parent ? &parent->Object() : nullptr, true);
    if (!_rewardResourceSettings)
        return;
    if (type == SequenceType::GlobalMove && parent) {
        // Credited now: a flight cut short must not lose the money.
        if (_user)
            _user->ClaimReward(_rewardItem);
        engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
        CollectableHelper::SetupGlobalMove(*this, *parent, _rewardResourceSettings->MovementSettings, token,
                                           [this, callback = std::move(callback)](ICollectable& collectable) {
                                               // The callback goes first, so it still sees the
                                               // reward out of its pool.
                                               if (callback)
                                                   callback(collectable);
                                               PooledBehaviour::Free();
                                           });
    } else if (type == SequenceType::LocalJump && _tweens && _random) {
        engine::CancellationToken token = AsyncTokenUtil::RefreshToken(_token);
        CollectableHelper::SetupBezierMove(*_tweens, *_random, *this, position,
                                           _rewardResourceSettings->MovementSettings, token,
                                           std::move(callback));
    }
}

void RewardResource::Awake() {
    PooledCollectable::Awake();
    // Remembered before any flight can shrink the object; SpawnFromPool puts it back for the next
    // use.
    _scale = GetTransform().LocalScale();
}

void RewardResource::SpawnFromPool() {
    GetTransform().SetLocalScale(_scale);
    PooledCollectable::SpawnFromPool();
}

void RewardResource::BeforeReturnToPool() {
    // Without this a running jump or flight would go on moving an object that is back in the pool.
    AsyncTokenUtil::CancelToken(_token);
    PooledCollectable::BeforeReturnToPool();
}

void RewardResource::OnDestroy() {
    // The flights move this object's transform; they must not outlive it.
    AsyncTokenUtil::CancelToken(_token);
    PooledCollectable::OnDestroy();
}

} // namespace furrow
